#pragma once
// Voice captions: who speaks and what, for every voice clip the sound manager plays ("Guard",
// "Hey you!"). The texts are the English source strings, all in voice_captions.cpp, so that a
// translation layer can take them from one place.
#include <string>
#include <string_view>

#include "engine/core/translation.h"

struct VoiceCaption {
  std::string_view speaker;
  std::string_view line;
  // "Guard: Hey you!"
  // "Guard: Hey you!" in the player's language (a language may place the speaker otherwise).
  std::string text() const {
    return kb::fill(kb::tr("{1}: {2}"), {kb::tr(std::string(speaker)), kb::tr(std::string(line))});
  }
};

// The caption of a voice clip by its name (data/sounds/<name>.json); nullptr for a clip without one.
const VoiceCaption* captionForClip(std::string_view clipName);
