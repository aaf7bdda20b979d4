/*
 * Renders the game's sound recipes and measures the resulting samples. Three helpers do the
 * measuring: level as root mean square, energy at one frequency, and the strongest period. Most
 * tests load recipes and clips by name from the data folder and check peak, level, repeatability,
 * loop joins, pitch and the balance between voices. The last two build layers by hand, so that the
 * expected frequencies and lengths can be worked out from the values set there.
 */
#include "engine/audio/clip_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/audio.h"

namespace {

const std::string kData = KB_SOURCE_DIR "/data";

// Averages over the samples from the first index up to but not including the last; the default end
// is cut to the size, and an empty range gives 0 where dividing would give NaN.
float rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double e = 0.0;
  for (std::size_t i = from; i < to; ++i) e += double(s[i]) * s[i];
  return to > from ? static_cast<float>(std::sqrt(e / double(to - from))) : 0.0f;
}

// Energy of one frequency (Goertzel).
float energyAt(const std::vector<float>& s, float freq, int rate) {
  const double w = 2.0 * M_PI * freq / rate, c = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (float x : s) {
    double s0 = x + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // Dividing once by the count does not remove the length: a steady tone still scores higher the
  // longer it is. Only ratios taken within one signal can be compared, as the tests do.
  return static_cast<float>(s1 * s1 + s2 * s2 - c * s1 * s2) / static_cast<float>(s.size());
}

// The strongest period between 1/1000 and 1/60 s in a stretch of samples, as a frequency.
float dominantPitch(const std::vector<float>& s, std::size_t from, std::size_t len, int rate) {
  int best = 0;
  double bestCorr = -1e9;
  // At 22050 samples per second the lags run from 22 to 367 samples, that is from 1002 Hz down to
  // 60 Hz.
  for (int lag = rate / 1000; lag <= rate / 60; ++lag) {
    double c = 0;
    // The shifted partner may lie past the stretch, so up to rate / 60 samples after it are read
    // too; the second condition stops at the end of the signal.
    for (std::size_t i = from; i < from + len && i + lag < s.size(); ++i) c += double(s[i]) * s[i + lag];
    // Strictly greater keeps the shortest of equal lags. A silent stretch scores 0 throughout and
    // so reports the top of the range, not 0.
    if (c > bestCorr) bestCorr = c, best = lag;
  }
  return best > 0 ? static_cast<float>(rate) / static_cast<float>(best) : 0.0f;
}

// Every clip the sound manager names, by recipe name.
const char* const kGameClips[] = {"button_click",
                                  "foot_steps",
                                  "switch_weapon",
                                  "weapon_selection",
                                  "punch",
                                  "kick",
                                  "jump",
                                  "defend",
                                  "sword_hit_01",
                                  "sword_hit_02",
                                  "gate_open",
                                  "surriken_throw",
                                  "arrow_release",
                                  "arrow_hit",
                                  "item_pick",
                                  "letter_typing",
                                  "got_hit_1",
                                  "got_hit_2",
                                  "death_1",
                                  "death_2",
                                  "help_me_1",
                                  "help_me_2",
                                  "terrified_female",
                                  "terrified_male",
                                  "alert_1",
                                  "alert_2",
                                  "fight_1",
                                  "fight_2",
                                  "menu_music",
                                  "game_play_music",
                                  "level_fail_music",
                                  "level_success_music",
                                  "dialog_switch_music",
                                  "cut_scene_music"};

TEST(ClipSynth, EveryGameClipExistsAndIsAudible) {
  for (const char* name : kGameClips) {
    SCOPED_TRACE(name);
    auto recipe = kb::loadSoundRecipe(kData + "/sounds/" + name + ".json", name);
    auto clip = kb::loadAudioClip(kData, name);
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0.03f);
    EXPECT_LT(clip->length(), 30.0f);
    float peak = 0.0f;
    for (float v : clip->samples()) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, recipe.peak, 1e-4f);
    EXPECT_GT(rms(clip->samples()), 0.02f);
  }
}

TEST(ClipSynth, SameRecipeGivesTheSameSamples) {
  for (const char* name : {"death_1", "foot_steps", "menu_music"}) {
    auto a = kb::loadAudioClip(kData, name);
    auto b = kb::loadAudioClip(kData, name);
    // Exact equality of every sample, so any randomness in a recipe has to start from the same
    // state on each load.
    EXPECT_EQ(a->samples(), b->samples()) << name;
  }
}

TEST(ClipSynth, LoopingMusicIsExactlyItsBarsLongAndJoinsAtTheLoopPoint) {
  for (const char* name : {"menu_music", "game_play_music", "dialog_switch_music", "cut_scene_music"}) {
    SCOPED_TRACE(name);
    auto r = kb::loadSoundRecipe(kData + "/sounds/" + name + ".json", name);
    ASSERT_TRUE(r.loop);
    auto s = kb::synthesizeClip(r);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(std::lround(r.length * r.sampleRate)));
    // Across the loop point the signal moves no more than it does between neighbouring samples
    // elsewhere: no jump, no silence.
    float maxStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), maxStep);
    const std::size_t edge = static_cast<std::size_t>(r.sampleRate / 10);
    EXPECT_GT(rms(s, 0, edge), 0.02f);
    EXPECT_GT(rms(s, s.size() - edge), 0.02f);
  }
}

TEST(ClipSynth, JinglesEndInSilence) {
  for (const char* name : {"level_fail_music", "level_success_music"}) {
    auto clip = kb::loadAudioClip(kData, name);
    const auto& s = clip->samples();
    EXPECT_FLOAT_EQ(s.back(), 0.0f) << name;
    EXPECT_GT(clip->length(), 4.0f) << name;
  }
}

TEST(ClipSynth, MusicHasAMelody) {
  // The menu theme's lead moves through several pitches: estimate the pitch of each beat and
  // count the distinct ones.
  auto r = kb::loadSoundRecipe(kData + "/sounds/menu_music.json", "menu_music");
  auto s = kb::synthesizeClip(r);
  const std::size_t beat = static_cast<std::size_t>(60.0f / r.tempo * r.sampleRate);
  std::vector<int> semis;
  // The last beat is skipped, which leaves samples for the look-ahead of dominantPitch. Written as
  // b + 1 so that a clip shorter than a beat does not wrap below zero.
  for (std::size_t b = 0; b + 1 < s.size() / beat; ++b) {
    float f = dominantPitch(s, b * beat + beat / 4, 2048, r.sampleRate);
    // Semitones from A4, so 880 Hz gives 12 and 220 Hz gives -12; rounding lets slightly different
    // estimates of one note count once.
    int semi = static_cast<int>(std::lround(12.0f * std::log2(f / 440.0f)));
    if (std::find(semis.begin(), semis.end(), semi) == semis.end()) semis.push_back(semi);
  }
  EXPECT_GE(semis.size(), 5u);
}

TEST(ClipSynth, VoicesArePitchedInTheHumanRange) {
  for (const char* name : {"help_me_1", "help_me_2", "alert_1", "alert_2", "death_1", "terrified_female",
                           "terrified_male", "fight_1", "got_hit_1"}) {
    auto clip = kb::loadAudioClip(kData, name);
    const auto& s = clip->samples();
    // The loudest 50 ms stretch is voiced: its period is a speaking or screaming pitch.
    const std::size_t win = static_cast<std::size_t>(clip->sampleRate() / 20);
    std::size_t best = 0;
    float bestRms = 0.0f;
    for (std::size_t i = 0; i + win < s.size(); i += win / 2)
      if (float e = rms(s, i, i + win); e > bestRms) bestRms = e, best = i;
    float f0 = dominantPitch(s, best, win, clip->sampleRate());
    // Both limits lie just inside the range that dominantPitch searches, 60 to 1002 Hz at 22050
    // samples per second, so a search that ended at either edge fails.
    EXPECT_GT(f0, 70.0f) << name;
    EXPECT_LT(f0, 1000.0f) << name;
  }
}

// Shouts sit level with the other voices and stay clean: a voice driven into saturation turns
// into a near-square wave that is many decibels louder than its neighbours at the same peak.
TEST(ClipSynth, VoicesAreLevelAndUnclipped) {
  const char* const voices[] = {"alert_1",   "alert_2",   "fight_1", "fight_2", "got_hit_1",      "got_hit_2",
                                "help_me_1", "help_me_2", "death_1", "death_2", "terrified_male", "terrified_female"};
  std::vector<float> levels;
  for (const char* name : voices) {
    auto clip = kb::loadAudioClip(kData, name);
    const auto& s = clip->samples();
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    std::size_t nearPeak = 0;
    // Even a pure sine spends about a fifth of its time above 95 percent of its peak, and a square
    // wave nearly all of it. A voice whose level rises and falls stays far lower, hence the 1
    // percent limit.
    for (float x : s) nearPeak += std::fabs(x) > 0.95f * peak;
    EXPECT_LT(double(nearPeak) / double(s.size()), 0.01) << name << " is clipped";
    // In decibels half the level is about 6 lower, so the 3 allowed below is a factor of about
    // 1.4.
    levels.push_back(20.0f * std::log10(rms(s)));
  }
  std::vector<float> sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  // With twelve voices this is the upper of the two middle levels. The sorting works on a copy
  // because levels must stay in step with voices.
  const float median = sorted[sorted.size() / 2];
  for (std::size_t i = 0; i < levels.size(); ++i)
    EXPECT_NEAR(levels[i], median, 3.0f) << voices[i] << " is off the voices' level";
}

TEST(ClipSynth, VowelsHaveTheirFormants) {
  kb::SynthLayer voice;
  voice.source = kb::SynthLayer::Voice;
  voice.pitch = {{0.0f, 110.0f}};
  voice.jitter = 0.0f;
  voice.breath = 0.0f;
  kb::synth::Rng rng(1);
  voice.phonemes = "i:0.5";
  auto ee = kb::renderFormantVoice(voice, 22050, rng);
  voice.phonemes = "a:0.5";
  auto ah = kb::renderFormantVoice(voice, 22050, rng);
  // "ee" has its second formant near 2300 Hz, "ah" near 1100 Hz and a high first formant.
  const float ee2300 = energyAt(ee, 2310, 22050), ee1100 = energyAt(ee, 1100, 22050);
  const float ah2300 = energyAt(ah, 2310, 22050), ah1100 = energyAt(ah, 1100, 22050);
  EXPECT_GT(ee2300 / ee1100, 4.0f * (ah2300 / ah1100));
  EXPECT_GT(energyAt(ah, 770, 22050) / energyAt(ah, 220, 22050), energyAt(ee, 770, 22050) / energyAt(ee, 220, 22050));
}

TEST(ClipSynth, ToneLayerHasItsFrequencyAndEnvelope) {
  kb::SynthLayer tone;
  tone.freq = {440.0f, 440.0f, true};
  tone.envelope = {0.01f, 0.0f, 1.0f, 0.1f, 2.0f};
  kb::synth::Rng rng(1);
  auto s = kb::renderSynthLayer(tone, 1.0f, 1.0f, 22050, rng);
  // One second of note and 0.1 s of release make 1.1 s, or 24255 samples.
  EXPECT_EQ(s.size(), static_cast<std::size_t>(std::ceil(1.1f * 22050)));
  int crossings = 0;
  // A crossing is counted where one sample is negative and its neighbour is not, so an exact zero
  // is not counted twice; 440 cycles cross twice each, giving 880.
  for (std::size_t i = 1; i < 22050; ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
  EXPECT_NEAR(crossings, 880, 3);
  EXPECT_NEAR(rms(s, 2205, 22050), std::sqrt(0.5f), 0.01f);
  EXPECT_LT(std::fabs(s.back()), 1e-3f);  // released to silence
}

}  // namespace
