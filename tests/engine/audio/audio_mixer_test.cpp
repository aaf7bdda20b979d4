/*
 * Tests the path from AudioSource components through the mixer to an audio back end. Stepping the
 * world one frame advances the sources and makes the mixer submit the playing ones as voices,
 * which a recording back end keeps for inspection. Further tests cover installation, the fall back
 * to a silent back end when no device opens, and output through SDL's dummy and disk drivers.
 * Those are chosen by environment variables, which must be set before the device is opened and are
 * cleared afterwards.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/device_audio_backend.h"
#include "engine/core/data_error.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The sine steps 0.1 radian a sample, about 351 Hz at 22050 samples per second, and peaks at 0.5,
// which the disk driver test relies on.
std::unique_ptr<kb::AudioClip> toneClip(float seconds) {
  std::vector<float> s(static_cast<std::size_t>(22050 * seconds));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(float(i) * 0.1f);
  return std::make_unique<kb::AudioClip>(std::move(s), 22050);
}

// A back end that records what it is handed.
struct Recorder : kb::AudioBackend {
  std::vector<std::vector<kb::AudioVoice>> frames;
  float master = -1;
  std::string name() const override { return "recorder"; }
  bool wantsVoices() const override { return true; }
  void submit(const std::vector<kb::AudioVoice>& v, float m) override {
    frames.push_back(v);
    master = m;
  }
};

TEST(AudioMixer, HandsThePlayingSourcesToTheBackEndEachFrame) {
  kb::World world;
  auto rec = std::make_unique<Recorder>();
  // Taken before the move: the mixer owns the back end, and this pointer is valid only while the
  // mixer lives.
  Recorder* r = rec.get();
  kb::AudioMixer mixer(world, std::move(rec));
  mixer.setMasterVolume(0.7f);
  EXPECT_EQ(world.service<kb::AudioMixer>(), &mixer);
  auto clip = toneClip(0.5f);
  auto& a = world.spawn("A")->addComponent<kb::AudioSource>();
  auto& b = world.spawn("B")->addComponent<kb::AudioSource>();
  a.setClip(clip.get());
  b.setClip(clip.get());
  a.play();
  b.play();
  b.setMute(true);
  b.setVolume(0.5f);
  b.setPitch(2.0f);
  world.frame(kDt);
  ASSERT_EQ(r->frames.size(), 1u);
  ASSERT_EQ(r->frames[0].size(), 2u);
  EXPECT_FLOAT_EQ(r->master, 0.7f);
  const kb::AudioVoice& vb = r->frames[0][1];
  EXPECT_EQ(vb.source, b.id());
  // A muted source is still submitted, with gain 0 in place of its 0.5 volume, and its position
  // keeps moving.
  EXPECT_EQ(vb.gain, 0.0f);  // muted
  EXPECT_EQ(vb.pitch, 2.0f);
  EXPECT_NEAR(vb.position, 2 * kDt, 1e-5);
  EXPECT_EQ(vb.samples, clip->sharedSamples());
  // Sixteen frames in all would take b through 16 * 2/60 = 0.53 s of a 0.5 s clip, while a has
  // played only 0.27 s and is the one voice left.
  for (int i = 0; i < 15; ++i) world.frame(kDt);  // b has run out at pitch 2
  EXPECT_EQ(r->frames.back().size(), 1u);
  world.destroy(&a.object());
  world.frame(kDt);
  EXPECT_TRUE(r->frames.back().empty());
}

TEST(AudioMixer, SourcesOutliveOrPredeceaseTheMixerSafely) {
  kb::World world;
  auto clip = toneClip(0.5f);
  auto& early = world.spawn("Early")->addComponent<kb::AudioSource>();
  {
    auto mixer = kb::installAudio(world, {});
    EXPECT_EQ(mixer->sources().size(), 1u);  // joined on install
    EXPECT_EQ(mixer->backend().name(), "null");
    world.spawn("Late")->addComponent<kb::AudioSource>().setClip(clip.get());
    EXPECT_EQ(mixer->sources().size(), 2u);
  }
  // The mixer went out of scope above and the world no longer hands it out; the source made before
  // it must still play without it.
  EXPECT_EQ(world.service<kb::AudioMixer>(), nullptr);
  early.setClip(clip.get());
  early.play();
  world.frame(kDt);
  EXPECT_TRUE(early.isPlaying());
}

TEST(AudioMixer, InstallRegistersTheClipKind) {
  kb::World world;
  world.assets().setDataDir(KB_SOURCE_DIR "/data");
  auto mixer = kb::installAudio(world, {});
  const kb::AudioClip* c = world.assets().get<kb::AudioClip>("button_click");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c, world.assets().get<kb::AudioClip>("button_click"));  // cached
  EXPECT_THROW(world.assets().get<kb::AudioClip>("no_such_sound"), kb::DataError);
  EXPECT_THROW(world.assets().get<kb::AudioClip>("../scenes/x"), kb::DataError);
}

// Runs a device install with the given SDL audio driver and returns the log lines.
std::vector<std::string> installWithDriver(const char* driver, std::string& backendName) {
  setenv("SDL_AUDIODRIVER", driver, 1);
  std::vector<std::string> lines;
  int id = kb::Log::instance().addSink([&](const std::string& l) { lines.push_back(l); });
  {
    kb::World world;
    kb::AudioOptions opt;
    opt.output = kb::AudioOptions::Output::Device;
    auto mixer = kb::installAudio(world, opt);
    backendName = mixer->backend().name();
    auto clip = toneClip(0.2f);
    auto& s = world.spawn("S")->addComponent<kb::AudioSource>();
    s.setClip(clip.get());
    s.play();
    for (int i = 0; i < 20; ++i) world.frame(kDt);
    EXPECT_FALSE(s.isPlaying());  // timing is the same with any back end
  }
  // Removed after the inner block, so lines logged while the mixer and world are torn down count
  // too, and before the return, because the sink writes into a local vector.
  kb::Log::instance().removeSink(id);
  unsetenv("SDL_AUDIODRIVER");
  return lines;
}

TEST(DeviceAudioBackend, WithoutADeviceTheGameFallsBackToSilenceWithOneLogLine) {
  std::string name;
  auto lines = installWithDriver("no-such-driver", name);
  EXPECT_EQ(name, "null");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("audio: no sound device (", 0), 0u) << lines[0];
}

TEST(DeviceAudioBackend, DummyDriverRunsSilently) {
  std::string name;
  auto lines = installWithDriver("dummy", name);
  EXPECT_EQ(name, "device (dummy)");
  EXPECT_TRUE(lines.empty());
}

TEST(DeviceAudioBackend, DiskDriverWritesTheMixedSound) {
  const std::string file = std::string(KB_BINARY_DIR) + "/device_backend_test.raw";
  std::filesystem::remove(file);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::string error;
  auto backend = kb::DeviceAudioBackend::open(48000, error);
  ASSERT_NE(backend, nullptr) << error;
  auto clip = toneClip(1.0f);
  kb::AudioVoice v;
  v.source = 1;
  v.playCount = 1;
  v.samples = clip->sharedSamples();
  v.sampleRate = clip->sampleRate();
  // Looping keeps the tone going for the whole wait of up to two seconds, longer than the
  // one-second clip.
  v.loop = true;
  backend->submit({v}, 1.0f);
  // The disk driver writes at real-time pace: wait until a loud sample has come out.
  float peak = 0.0f;
  for (int tries = 0; tries < 100 && peak < 0.2f; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The file is read again from its start on each try, as raw 32-bit floats; a sample only
    // partly written ends the inner loop.
    std::ifstream in(file, std::ios::binary);
    float x;
    while (in.read(reinterpret_cast<char*>(&x), sizeof x)) peak = std::max(peak, std::fabs(x));
  }
  backend.reset();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  std::filesystem::remove(file);
  EXPECT_GT(peak, 0.2f);
  // The tone peaks at 0.5, so one voice at full master volume may not exceed that by more than a
  // tenth.
  EXPECT_LE(peak, 0.55f);
}

}  // namespace
