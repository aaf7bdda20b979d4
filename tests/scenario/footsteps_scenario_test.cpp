// The hero's footsteps in the arena, with the whole game running: what the mixer hands the sound
// device while he stands, walks and runs. Standing is silent; walking and running are heard, running
// faster, and loud enough to hear under the other effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "support/arena_play.h"

namespace {

class FootstepsArena : public kbtest::ArenaPlay {
 protected:
  // The voice playing the footstep loop this frame, as the device receives it.
  std::optional<kb::AudioVoice> footsteps() {
    kb::AudioMixer* mixer = w.service<kb::AudioMixer>();
    if (!mixer) return std::nullopt;
    const kb::AudioClip* clip = footstepClip();
    for (const kb::AudioVoice& v : mixer->voices())
      if (clip && v.samples == clip->sharedSamples()) return v;
    return std::nullopt;
  }
  const kb::AudioClip* footstepClip() { return w.assets().get<kb::AudioClip>("foot_steps"); }
  // Whether the device would make it heard: a playing voice at a pitch and a gain above nothing.
  static bool audible(const std::optional<kb::AudioVoice>& v) { return v && v->pitch > 0.0f && v->gain > 0.0f; }
};

TEST_F(FootstepsArena, SilentStandingHeardWalkingFasterRunning) {
  place({0, 0, -30}, 0.0f);
  stick(0.0f, 0.0f);
  run(1.0f);
  EXPECT_FALSE(audible(footsteps())) << "footsteps while the hero stands still";

  stick(0.0f, 0.5f);
  run(1.0f);
  const std::optional<kb::AudioVoice> walking = footsteps();
  ASSERT_TRUE(audible(walking)) << "no footsteps while walking";
  EXPECT_TRUE(walking->loop);

  stick(0.0f, 1.0f);
  run(1.0f);
  const std::optional<kb::AudioVoice> running = footsteps();
  ASSERT_TRUE(audible(running)) << "no footsteps while running";
  EXPECT_GT(running->pitch, walking->pitch * 1.5f);
  ASSERT_GT(glm::length(heroPosition() - glm::vec3(0, 0, -30)), 2.0f) << "the hero did not move";

  stick(0.0f, 0.0f);
  run(1.0f);
  EXPECT_FALSE(audible(footsteps())) << "footsteps go on after the hero stopped";
}

TEST_F(FootstepsArena, TheLoopIsLoudEnoughToHear) {
  const kb::AudioClip* clip = footstepClip();
  ASSERT_NE(clip, nullptr);
  double sum = 0.0;
  float peak = 0.0f;
  for (float s : clip->samples()) sum += double(s) * s, peak = std::max(peak, std::fabs(s));
  const double rms = std::sqrt(sum / double(clip->sampleCount()));
  stick(0.0f, 1.0f);
  run(1.0f);
  const std::optional<kb::AudioVoice> v = footsteps();
  ASSERT_TRUE(audible(v));
  // Footfalls are short: judge them by their peaks, as the ear does, and keep the loop from being
  // only a faint hiss under the effects (about -30 dB would be lost in a fight).
  EXPECT_GT(20.0 * std::log10(peak * v->gain), -12.0);
  EXPECT_GT(20.0 * std::log10(rms * v->gain), -32.0);
}

}  // namespace
