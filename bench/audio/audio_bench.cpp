// bench_audio: what sound costs.
//   - synthesizing every clip of the game from its recipe (done once per run, at load);
//   - mixing one device buffer (1024 frames at 48 kHz) of 16 and of 64 voices at mixed pitches;
//   - the mixer's end-of-frame pass over 1,000 sources, half of them playing, for a device back end;
//   - a frame of 1,000 sources with the null back end (what headless runs pay).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/voice_mixer.h"
#include "engine/core/world.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times each call of fn on its own and returns the middle time, so a few slow calls hardly move
// the result. For an even count it is the upper of the two middle values: t[100] of 200. reps must
// be at least 1. Whatever fn captures keeps its state from call to call.
template <class Fn>
double medianMicros(int reps, Fn fn) {
  std::vector<double> t;
  for (int i = 0; i < reps; ++i) {
    auto t0 = Clock::now();
    fn();
    t.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// A back end without a device: it asks for voices, so that the mixer has to prepare them, and then
// just adds up how many it is handed.
struct Counting : kb::AudioBackend {
  std::size_t voices = 0;
  std::string name() const override { return "counting"; }
  bool wantsVoices() const override { return true; }
  void submit(const std::vector<kb::AudioVoice>& v, float) override { voices += v.size(); }
};

}  // namespace

int main() {
  const std::string data = KB_SOURCE_DIR "/data";
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(data + "/sounds"))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory order is unspecified; sorting gives each voice and source below the same clip on
  // every run.
  std::sort(names.begin(), names.end());

  // Owns the clips. The sources below get raw pointers to them, so this vector has to outlive both
  // worlds.
  std::vector<std::unique_ptr<kb::AudioClip>> clips;
  double audioSeconds = 0.0;
  auto t0 = Clock::now();
  for (const auto& n : names) {
    clips.push_back(kb::loadAudioClip(data, n));
    audioSeconds += clips.back()->length();
  }
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  std::printf("synthesize all %zu game clips (%.1f s of sound): %.1f ms\n", names.size(), audioSeconds, ms);

  for (int count : {16, 64}) {
    kb::VoiceMixer mixer(48000);
    std::vector<kb::AudioVoice> voices;
    for (int i = 0; i < count; ++i) {
      // Clips are reused in turn when there are more voices than clips.
      const kb::AudioClip& c = *clips[static_cast<std::size_t>(i) % clips.size()];
      kb::AudioVoice v;
      v.source = static_cast<std::uint64_t>(i + 1);
      v.playCount = 1;
      v.samples = c.sharedSamples();
      v.sampleRate = c.sampleRate();
      // Ten pitches from 0.75 to 1.20; voice 13 gets 0.90.
      v.pitch = 0.75f + 0.05f * static_cast<float>(i % 10);
      v.gain = 0.5f;
      // 200 buffers are about 4.3 s of output, so voices must loop to keep sounding to the last
      // one.
      v.loop = true;
      voices.push_back(v);
    }
    mixer.sync(voices, 1.0f);
    // Two floats per frame, left and right.
    std::vector<float> out(2 * 1024);
    // 1024 frames at 48 kHz last 21,333 us, the base of the percentage: a mix of 213 us prints as
    // 1.00 %.
    double us = medianMicros(200, [&] { mixer.mix(out.data(), 1024); });
    std::printf("mix 1024 frames of %d voices: %.1f us (%.2f %% of the buffer's 21.3 ms)\n", count, us,
                100.0 * us / 21333.0);
  }

  {
    kb::World world;
    auto counting = std::make_unique<Counting>();
    kb::AudioMixer mixer(world, std::move(counting));
    std::vector<kb::AudioSource*> sources;
    for (int i = 0; i < 1000; ++i) {
      auto& s = world.spawn("S")->addComponent<kb::AudioSource>();
      s.setClip(clips[static_cast<std::size_t>(i) % clips.size()].get());
      s.setLoop(true);
      if (i % 2 == 0) s.play();
      sources.push_back(&s);
    }
    // endFrame is called directly, so the rest of a world frame stays out of this figure.
    double us = medianMicros(200, [&] { mixer.endFrame(world); });
    std::printf("device mixer end of frame, 1000 sources (500 playing): %.1f us\n", us);
  }
  {
    kb::World world;
    auto mixer = kb::installAudio(world, {});
    for (int i = 0; i < 1000; ++i) {
      auto& s = world.spawn("S")->addComponent<kb::AudioSource>();
      s.setClip(clips[static_cast<std::size_t>(i) % clips.size()].get());
      s.play();
    }
    // Here the whole frame is timed, the world's own work included, with all 1000 sources started.
    double withAudio = medianMicros(200, [&] { world.frame(1.0f / 60.0f); });
    std::printf("headless frame with 1000 sources playing (null back end): %.1f us\n", withAudio);
  }
  return 0;
}
