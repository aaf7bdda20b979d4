/*
 * Tests the playback clock of an AudioSource: how long a clip lasts, what pitch, looping, stopping
 * and disabling do to it, and which fields are declared for data files. Each test gets a fresh
 * world with audio installed and one source holding a half-second clip, and most of them step
 * frames of 1/60 s and watch isPlaying and time. No sound device is involved, because the default
 * options give the null back end.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/world.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer = kb::installAudio(world, {});
    // A clip of exactly 0.5 s.
    clip = std::make_unique<kb::AudioClip>(std::vector<float>(11025, 0.25f), 22050);
    source = &world.spawn("Speaker")->addComponent<kb::AudioSource>();
    source->setClip(clip.get());
  }
  // Returns the number of the frame after which the source has stopped, counting from 1, or -1 if
  // it is still playing at the limit, which matches no expected count.
  int framesUntilSilent(int limit = 1000) {
    for (int f = 1; f <= limit; ++f) {
      world.frame(kDt);
      if (!source->isPlaying()) return f;
    }
    return -1;
  }

  kb::World world;
  // Declared after the world so that it is destroyed first; it was installed into that world.
  std::unique_ptr<kb::AudioMixer> mixer;
  std::unique_ptr<kb::AudioClip> clip;
  kb::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, StopsAfterLengthOverPitchOfRealTime) {
  struct Case {
    float pitch, timeScale;
    int frames;
  };
  // 0.5 s at 60 frames per second is 30 frames; pitch 2 halves it; the time scale does not matter.
  for (Case c : {Case{1.0f, 1.0f, 30}, Case{2.0f, 1.0f, 15}, Case{0.5f, 1.0f, 60}, Case{1.0f, 0.25f, 30},
                 Case{1.0f, 0.0f, 30}}) {
    world.setTimeScale(c.timeScale);
    source->setPitch(c.pitch);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(framesUntilSilent(), c.frames) << "pitch " << c.pitch << " time scale " << c.timeScale;
  }
}

TEST_F(AudioSourceTest, PitchChangeWhilePlayingKeepsThePosition) {
  source->play();
  for (int i = 0; i < 15; ++i) world.frame(kDt);  // 0.25 s in
  EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
  source->setPitch(0.5f);  // the remaining 0.25 s of clip now take 0.5 s
  // Time is a place in the clip, not seconds since play(), so a new pitch must not move it.
  EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
  EXPECT_EQ(framesUntilSilent(), 30);
}

TEST_F(AudioSourceTest, PitchZeroHoldsTheClipAndLoopsNeverEnd) {
  source->setLoop(true);
  source->play();
  for (int i = 0; i < 40; ++i) world.frame(kDt);
  EXPECT_TRUE(source->isPlaying());
  // 40 frames are 0.667 s: one full pass of 0.5 s and 0.167 s of the next.
  EXPECT_NEAR(source->time(), 40 * kDt - 0.5f, 1e-4f);  // wrapped
  source->setPitch(0.0f);
  const float held = source->time();
  for (int i = 0; i < 100; ++i) world.frame(kDt);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), held);
  // Turning the loop off plays out the rest of the current pass.
  source->setPitch(1.0f);
  source->setLoop(false);
  // From 0.167 s there is 0.333 s left, about 20 frames; the check allows one frame either way.
  int frames = framesUntilSilent();
  EXPECT_NEAR(frames * kDt, 0.5f - held, kDt);
}

TEST_F(AudioSourceTest, PlayRestartsAndStopStops) {
  source->play();
  for (int i = 0; i < 20; ++i) world.frame(kDt);
  source->play();
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  EXPECT_EQ(source->playCount(), 2u);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  // Without a clip play() does nothing; a new clip stops the old one.
  source->play();
  source->setClip(nullptr);
  EXPECT_FALSE(source->isPlaying());
  source->play();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingStopsAndPlayOnAwakeStartsOnEnable) {
  source->play();
  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  // Set while the source is disabled, so it is the enabling alone that starts it.
  source->setPlayOnAwake(true);
  source->setEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  source->object().setActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(mixer->sources().empty());
  source->object().setActive(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(mixer->sources().size(), 1u);
}

TEST_F(AudioSourceTest, FieldsAreDeclaredForTheData) {
  // A registry of its own, so only what registerAudioTypes adds can be found.
  kb::TypeRegistry reg;
  kb::registerAudioTypes(reg);
  const kb::TypeInfo* t = reg.find("AudioSource");
  ASSERT_NE(t, nullptr);
  for (const char* f : {"clip", "loop", "pitch", "volume", "mute", "playOnAwake"}) EXPECT_NE(t->field(f), nullptr) << f;
  EXPECT_EQ(t->field("clip")->assetKind, "AudioClip");
  ASSERT_TRUE(t->field("pitch")->set(*source, kb::FieldValue(1.5f)));
  EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
  ASSERT_TRUE(t->field("clip")->set(*source, kb::FieldValue(static_cast<const kb::Asset*>(nullptr))));
  EXPECT_EQ(source->clip(), nullptr);
  EXPECT_FALSE(t->field("loop")->set(*source, kb::FieldValue(std::string("yes"))));
}

}  // namespace
