#include "audio/voice_captions.h"

#include <array>
#include <utility>

namespace {
// By clip, as the synthesized voices say them (the slots of docs/audio.md pick among these).
constexpr std::array<std::pair<std::string_view, VoiceCaption>, 12> kCaptions{{
    {"alert_1", {"Guard", "Hey you!"}},
    {"alert_2", {"Guard", "Stop, intruder!"}},
    {"fight_1", {"Ninja", "Ha!"}},
    {"fight_2", {"Ninja", "Hya!"}},
    {"got_hit_1", {"Guard", "Ugh!"}},
    {"got_hit_2", {"Guard", "Agh!"}},
    {"death_1", {"Guard", "(cries out and falls)"}},
    {"death_2", {"Guard", "(groans and falls)"}},
    {"help_me_1", {"Prisoner", "Help me! Help!"}},
    {"help_me_2", {"Prisoner", "Help me!"}},
    {"terrified_female", {"Woman", "Oh no! Aah!"}},
    {"terrified_male", {"Man", "Oh no! Aah!"}},
}};
}  // namespace

const VoiceCaption* captionForClip(std::string_view clipName) {
  for (const auto& [name, caption] : kCaptions)
    if (name == clipName) return &caption;
  return nullptr;
}
