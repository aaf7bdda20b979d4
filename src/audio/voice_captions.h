#pragma once
// Voice captions: who speaks and what, for every voice clip the sound manager plays ("Guard",
// "Hey you!"). The texts are the English source strings, all in voice_captions.cpp, so that a
// translation layer can take them from one place.
#include <string>
#include <string_view>

struct VoiceCaption {
  std::string_view speaker;
  std::string_view line;
  // "Guard: Hey you!"
  std::string text() const { return std::string(speaker) + ": " + std::string(line); }
};

// The caption of a voice clip by its name (data/sounds/<name>.json); nullptr for a clip without one.
const VoiceCaption* captionForClip(std::string_view clipName);
