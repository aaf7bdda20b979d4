/*
 * Feeds sine tones of known pitch and level through kb::VoiceMixer and judges the result by
 * loudness and zero crossings rather than exact samples. The tests build a clip, wrap it in a
 * voice, pass the voice list to sync() and pull audio out, mostly through render(). A render of
 * known length stands in for elapsed time before cursors, fades and voice counts are checked.
 */
#include "engine/audio/voice_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kRate = 48000;

std::shared_ptr<const std::vector<float>> sine(float freq, int rate, float seconds) {
  auto s = std::make_shared<std::vector<float>>(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < s->size(); ++i)
    (*s)[i] = 0.5f * std::sin(2.0f * float(M_PI) * freq * float(i) / float(rate));
  return s;
}

// Source and playCount together identify a play across syncs, so tests change them for a second
// voice or a restart. Clips must be made at 22050 Hz to match sampleRate.
kb::AudioVoice voice(std::shared_ptr<const std::vector<float>> samples, float pitch = 1.0f, float gain = 1.0f) {
  kb::AudioVoice v;
  v.source = 1;
  v.playCount = 1;
  v.samples = std::move(samples);
  v.sampleRate = 22050;
  v.pitch = pitch;
  v.gain = gain;
  return v;
}

struct Stats {
  float rms = 0;
  int crossings = 0;
};

// Mixes `frames` frames and measures the left channel after the first 10 ms (the ramps).
Stats render(kb::VoiceMixer& m, int frames) {
  std::vector<float> out(2 * static_cast<std::size_t>(frames));
  m.mix(out.data(), frames);
  Stats st;
  double e = 0;
  // Skips 480 frames, so rms is meaningful just for longer renders; a caller passing 480 merely
  // advances the mixer.
  int from = kRate / 100;
  for (int f = from; f < frames; ++f) {
    e += double(out[2 * f]) * out[2 * f];
    // Zero counts as non-negative, so silence gives no crossings.
    if (f > from) st.crossings += (out[2 * f] < 0) != (out[2 * (f - 1)] < 0);
    EXPECT_EQ(out[2 * f], out[2 * f + 1]);
  }
  st.rms = static_cast<float>(std::sqrt(e / (frames - from)));
  return st;
}

TEST(VoiceMixer, ResamplesAtThePitchAndScalesByTheGain) {
  auto clip = sine(441.0f, 22050, 2.0f);
  struct Case {
    float pitch, gain, master;
    int crossings;  // per half second
    float rms;
  };
  const float full = 0.5f / std::sqrt(2.0f);
  for (Case c :
       {Case{1.0f, 1.0f, 1.0f, 441, full}, Case{2.0f, 1.0f, 1.0f, 882, full}, Case{0.5f, 1.0f, 1.0f, 220, full},
        Case{1.0f, 0.5f, 1.0f, 441, full / 2}, Case{1.0f, 1.0f, 0.25f, 441, full / 4}, Case{1.0f, 0.0f, 1.0f, 0, 0.0f},
        Case{0.0f, 1.0f, 1.0f, 0, 0.0f}}) {
    // A fresh mixer per case, or the same source and play count would continue the previous
    // cursor.
    kb::VoiceMixer m(kRate);
    m.sync({voice(clip, c.pitch, c.gain)}, c.master);
    // The extra 480 frames replace the skipped ones: half a second of 441 Hz then crosses zero 441
    // times.
    Stats st = render(m, kRate / 2 + kRate / 100);
    EXPECT_NEAR(st.crossings, c.crossings, 3) << "pitch " << c.pitch;
    EXPECT_NEAR(st.rms, c.rms, 0.01f) << "pitch " << c.pitch << " gain " << c.gain;
  }
}

TEST(VoiceMixer, KnownVoicesKeepTheirCursorRestartsBeginAgainAndDroppedOnesFade) {
  auto clip = sine(441.0f, 22050, 1.0f);
  kb::VoiceMixer m(kRate);
  kb::AudioVoice v = voice(clip);
  m.sync({v}, 1.0f);
  render(m, kRate / 10);
  v.position = 0.9;  // the game's clock drifted: a continuing voice keeps its own cursor
  m.sync({v}, 1.0f);
  // Jumping to 0.9 would leave 0.1 s of clip and an rms near 0.15.
  EXPECT_GT(render(m, kRate / 2).rms, 0.3f);
  EXPECT_EQ(m.activeVoices(), 1u);
  // A restart (new play count) begins at the game's position; the old sound fades out.
  v.playCount = 2;
  v.position = 0.0;
  m.sync({v}, 1.0f);
  render(m, kRate / 50);
  EXPECT_EQ(m.activeVoices(), 1u);
  // Dropped from the list: silent within a few milliseconds.
  m.sync({}, 1.0f);
  render(m, kRate / 100);
  EXPECT_EQ(m.activeVoices(), 0u);
  EXPECT_EQ(render(m, kRate / 10).rms, 0.0f);
}

TEST(VoiceMixer, OneShotEndsAndIsNotRestartedWhileStillListed) {
  auto clip = sine(441.0f, 22050, 0.1f);
  kb::VoiceMixer m(kRate);
  kb::AudioVoice v = voice(clip);
  m.sync({v}, 1.0f);
  render(m, kRate / 5);  // longer than the clip
  EXPECT_EQ(m.activeVoices(), 0u);
  // Still inside the clip, so a forgotten play would start again here.
  v.position = 0.099;
  m.sync({v}, 1.0f);
  EXPECT_EQ(m.activeVoices(), 0u);
  EXPECT_EQ(render(m, kRate / 10).rms, 0.0f);
}

TEST(VoiceMixer, LoopsWrapWithoutAGap) {
  auto clip = sine(441.0f, 22050, 0.1f);  // 44.1 whole periods: wraps cleanly
  kb::VoiceMixer m(kRate);
  kb::AudioVoice v = voice(clip);
  v.loop = true;
  m.sync({v}, 1.0f);
  Stats st = render(m, kRate);
  EXPECT_NEAR(st.rms, 0.5f / std::sqrt(2.0f), 0.01f);
  // 0.99 s at 882 crossings a second gives about 873.
  EXPECT_NEAR(st.crossings, 873, 4);
}

TEST(VoiceMixer, ManyLoudVoicesSaturateSoftly) {
  auto clip = sine(441.0f, 22050, 1.0f);
  kb::VoiceMixer m(kRate);
  std::vector<kb::AudioVoice> vs;
  for (int i = 0; i < 8; ++i) {
    vs.push_back(voice(clip));
    // Distinct sources keep eight voices apart; in phase, their 0.5 peaks would sum to 4.
    vs.back().source = static_cast<std::uint64_t>(i + 1);
  }
  m.sync(vs, 1.0f);
  std::vector<float> out(2 * kRate / 10);
  m.mix(out.data(), kRate / 10);
  for (float x : out) EXPECT_LE(std::fabs(x), 1.0f);
}

}  // namespace
