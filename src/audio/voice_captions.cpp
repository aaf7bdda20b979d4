/*
 * Maps the name of a voice clip to its speaker and line by searching a fixed table in order. The
 * entries stay English source text; VoiceCaption::text() translates them when a caption is asked
 * for.
 */
#include "audio/voice_captions.h"

#include <array>
#include <utility>

#include "engine/core/translation.h"

namespace {
// By clip, as the synthesized voices say them (the slots of docs/audio.md pick among these).
constexpr std::array<std::pair<std::string_view, VoiceCaption>, 12> kCaptions{{
    {"alert_1", {kb::trLater("Guard"), kb::trLater("Hey you!")}},
    {"alert_2", {kb::trLater("Guard"), kb::trLater("Stop, intruder!")}},
    {"fight_1", {kb::trLater("Ninja"), kb::trLater("Ha!")}},
    {"fight_2", {kb::trLater("Ninja"), kb::trLater("Hya!")}},
    {"got_hit_1", {kb::trLater("Guard"), kb::trLater("Ugh!")}},
    {"got_hit_2", {kb::trLater("Guard"), kb::trLater("Agh!")}},
    {"death_1", {kb::trLater("Guard"), kb::trLater("(cries out and falls)")}},
    {"death_2", {kb::trLater("Guard"), kb::trLater("(groans and falls)")}},
    {"help_me_1", {kb::trLater("Prisoner"), kb::trLater("Help me! Help!")}},
    {"help_me_2", {kb::trLater("Prisoner"), kb::trLater("Help me!")}},
    {"terrified_female", {kb::trLater("Woman"), kb::trLater("Oh no! Aah!")}},
    {"terrified_male", {kb::trLater("Man"), kb::trLater("Oh no! Aah!")}},
}};
}  // namespace

const VoiceCaption* captionForClip(std::string_view clipName) {
  // Binding by reference matters: the result points into kCaptions itself, so it stays valid for
  // the whole run and is not the caller's to free. Names match exactly, case included.
  for (const auto& [name, caption] : kCaptions)
    if (name == clipName) return &caption;
  return nullptr;
}
