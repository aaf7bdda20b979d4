/*
 * Tests the player's settings from the stored file to the engine parts that obey them.
 * SettingsStore checks a token, keeps it in a KeyValueStore and tells its listeners; a listener
 * that calls applySettingEffect carries the value on to the mixer, look tuning, text scale,
 * language or run settings. Several of those targets are process-wide, so the fixture resets run
 * settings before and after a test, and look tuning and text scale after it. A restart is played
 * by building new objects over the same folder.
 */
#include "state/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/translation.h"
#include "engine/core/world.h"
#include "engine/input/look_tuning.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/render_quality.h"
#include "engine/ui/text.h"
#include "state/settings_effects.h"

namespace {

// A store folder of its own per test, and the log lines written meanwhile.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Under the build tree, not /tmp: builds of other trees run these same tests side by side.
    dir = std::filesystem::path(KB_BINARY_DIR) / "test-settings" /
          std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown leaves its folder behind, and old values would break the
    // tests that expect defaults.
    std::filesystem::remove_all(dir);
    sink = kb::Log::instance().addSink([this](const std::string& l) { logged.push_back(l); });
    kb::Settings::instance().clear();
  }
  void TearDown() override {
    // The sink holds `this`, so it must be gone before the fixture is destroyed, or the next log
    // line would write into a dead object.
    kb::Log::instance().removeSink(sink);
    kb::Settings::instance().clear();
    kb::LookTuning::current() = {};
    kb::Text::setScale(1.0f);
    std::filesystem::remove_all(dir);
  }
  int warnings() const {
    // Searching backwards from position 0 can match only at the start of the line, so this counts
    // lines that begin with the prefix and ignores other log output.
    return static_cast<int>(std::count_if(logged.begin(), logged.end(),
                                          [](const std::string& l) { return l.rfind("warning: settings:", 0) == 0; }));
  }

  std::filesystem::path dir;
  std::vector<std::string> logged;
  // The id addSink gave out, which removeSink needs to find the same sink again.
  int sink = 0;
};

TEST_F(SettingsStoreTest, DefaultsUntilSetThenKeptAcrossARestart) {
  {
    // The inner block ends the first store and its settings before the folder is opened again.
    // Nothing here calls save(), so the values must reach the file without it.
    kb::KeyValueStore store(dir.string());
    store.setInt("unlockedLevel_ep", 4);
    SettingsStore s(store);
    EXPECT_EQ(s.get("music_volume"), "80");
    EXPECT_EQ(s.get("touch_controls"), "auto");
    // Reading a default doesn't store it: the value is "80" and the setting still counts as not
    // chosen.
    EXPECT_FALSE(s.isSet("music_volume"));
    EXPECT_TRUE(s.set("music_volume", "30"));
    EXPECT_TRUE(s.set("touch_controls", "never"));
    EXPECT_TRUE(s.set("look_stick_invert", "1"));
  }
  // A new run opens the saved file: the settings and the progress beside them are there.
  kb::KeyValueStore store(dir.string());
  SettingsStore s(store);
  EXPECT_EQ(s.getInt("music_volume"), 30);
  EXPECT_EQ(s.get("touch_controls"), "never");
  EXPECT_TRUE(s.getBool("look_stick_invert"));
  EXPECT_EQ(store.getInt("unlockedLevel_ep"), 4);
  // A setting lies in the store under its own plain name, next to the progress keys, so the two
  // must not share names.
  EXPECT_EQ(store.getString("touch_controls"), "never");
  EXPECT_EQ(warnings(), 0);
}

TEST_F(SettingsStoreTest, BadTokensAreRefusedAndChangeNothing) {
  kb::KeyValueStore store(dir.string());
  SettingsStore s(store);
  int heard = 0;
  s.onChange([&](const std::string&) { ++heard; });
  // Being in range is not enough: 55 lies between 0 and 100 and is refused, while 30 and 50 are
  // accepted in other tests. The same goes for msaa, where 2 and 4 pass but 3 does not.
  for (auto [key, token] : std::initializer_list<std::pair<const char*, const char*>>{{"music_volume", "101"},
                                                                                      {"music_volume", "55"},
                                                                                      {"music_volume", "loud"},
                                                                                      {"touch_controls", "sometimes"},
                                                                                      {"msaa", "3"},
                                                                                      {"no_such_setting", "1"},
                                                                                      {"fullscreen", "2"}})
    EXPECT_FALSE(s.set(key, token)) << key << "=" << token;
  // A refused token must not reach the listeners either, or they would apply a change that didn't
  // happen.
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(store.hasKey("music_volume"));
}

// One bad value as it might lie in the file. Either `number` or `text` is filled in, which also
// lets a row store the wrong type for its key.
struct CorruptCase {
  const char* key;
  std::optional<int> number;
  const char* text;
  const char* expected;  // the value used instead
  const char* says;      // a piece of the warning
};

TEST_F(SettingsStoreTest, CorruptStoredValuesFallBackToTheirDefaultWithOneLineEach) {
  const CorruptCase cases[] = {
      {"music_volume", 250, nullptr, "80", "outside 0 to 100"},
      {"effects_volume", -5, nullptr, "100", "outside 0 to 100"},
      {"look_touch_sensitivity", 110, nullptr, "100", "not in steps of 25"},
      {"touch_controls", std::nullopt, "sometimes", "auto", "not always, never or auto"},
      {"touch_controls", 1, nullptr, "auto", "a number, not a word"},
      {"text_scale", std::nullopt, "big", "100", "text, not a number"},
      {"shadow_size", 333, nullptr, "2048", "not 0, 512, 1024 or 2048"},
      {"language", std::nullopt, "klingon", "auto", "not auto, en, de, fr, es, pt_BR, ru or ja"},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.key);
    std::filesystem::remove_all(dir);
    logged.clear();
    {
      kb::KeyValueStore store(dir.string());
      store.setInt("unlockedLevel_ep", 3);
      // Written straight to the KeyValueStore, because SettingsStore::set would refuse these
      // values.
      if (c.number) store.setInt(c.key, *c.number);
      if (c.text) store.setString(c.key, c.text);
      store.save();
    }
    // Without a value of its own, shadow_size follows the preset, so the preset is fixed here:
    // high gives the 2048 that the shadow_size row expects.
    kb::Settings::instance().set("graphics_quality", "high");
    kb::KeyValueStore store(dir.string());
    SettingsStore s(store);
    EXPECT_EQ(s.get(c.key), c.expected);
    // An assertion that stops the test, because logged.back() on an empty list is undefined.
    // Exactly one line also means that opening the settings and reading the value don't both
    // complain.
    ASSERT_EQ(warnings(), 1);
    EXPECT_NE(logged.back().find(c.key), std::string::npos) << logged.back();
    EXPECT_NE(logged.back().find(c.says), std::string::npos) << logged.back();
    // The bad value is gone from the file, the progress is not.
    kb::KeyValueStore again(dir.string());
    EXPECT_FALSE(again.hasKey(c.key));
    EXPECT_EQ(again.getInt("unlockedLevel_ep"), 3);
  }
}

TEST_F(SettingsStoreTest, GraphicsPartsFollowThePresetUntilSetAndAPresetDropsThem) {
  kb::KeyValueStore store(dir.string());
  SettingsStore s(store);
  ASSERT_TRUE(s.set("graphics_quality", "medium"));
  EXPECT_EQ(s.get("render_scale"), "75");
  EXPECT_EQ(s.get("shadow_size"), "1024");
  EXPECT_EQ(s.get("msaa"), "0");
  EXPECT_EQ(s.get("max_fps"), "60");
  ASSERT_TRUE(s.set("msaa", "4"));
  ASSERT_TRUE(s.set("render_scale", "90"));
  // Registered after the two parts were set, so the list holds only what the preset change sets
  // off.
  std::vector<std::string> heard;
  s.onChange([&](const std::string& k) { heard.push_back(k); });
  ASSERT_TRUE(s.set("graphics_quality", "low"));
  EXPECT_EQ(s.get("msaa"), "0");
  EXPECT_EQ(s.get("render_scale"), "50");
  EXPECT_FALSE(store.hasKey("msaa"));
  // The preset is told first, then the parts it dropped. render_scale comes before msaa although
  // msaa was set first, and shadow_size and max_fps are missing because they had no value of their
  // own.
  EXPECT_EQ(heard, (std::vector<std::string>{"graphics_quality", "render_scale", "msaa"}));
}

// A recording back end: the gains the mixer hands on.
struct Recorder : kb::AudioBackend {
  std::vector<kb::AudioVoice> last;
  std::string name() const override { return "recorder"; }
  bool wantsVoices() const override { return true; }
  // Each submit replaces the last one, so a test reads the gains of the latest frame only.
  void submit(const std::vector<kb::AudioVoice>& v, float) override { last = v; }
};

TEST_F(SettingsStoreTest, EachChangeActsOnTheEngineAtOnce) {
  kb::World world;
  auto rec = std::make_unique<Recorder>();
  // The mixer takes ownership of the back end; this plain pointer stays good as long as the mixer
  // lives.
  Recorder* r = rec.get();
  kb::AudioMixer mixer(world, std::move(rec));
  // 22050 samples at 22050 per second last one second, so neither source runs out during the two
  // short frames below.
  kb::AudioClip clip(std::vector<float>(22050, 0.25f), 22050);
  kb::AudioSource& music = world.spawn("Music")->addComponent<kb::AudioSource>();
  music.group = "music";
  music.setVolume(0.65f);
  music.setClip(&clip);
  music.play();
  kb::AudioSource& voice = world.spawn("Voice")->addComponent<kb::AudioSource>();
  voice.group = "voice";
  voice.setClip(&clip);
  voice.play();

  kb::KeyValueStore store(dir.string());
  SettingsStore s(store);
  // The defaults go in before the listener is attached, since a listener hears changes only and an
  // untouched volume would not reach the mixer.
  applyAllSettingEffects(&world, s);
  s.onChange([&](const std::string& k) { applySettingEffect(&world, s, k); });
  // New gains reach the recorder when a frame runs, so each check of them needs a frame before it.
  world.frame(1.0f / 60.0f);
  ASSERT_EQ(r->last.size(), 2u);
  EXPECT_FLOAT_EQ(r->last[0].gain, 0.65f * 0.8f);  // the default music volume
  EXPECT_FLOAT_EQ(r->last[1].gain, 1.0f);

  s.set("music_volume", "50");
  s.set("voice_volume", "0");
  world.frame(1.0f / 60.0f);
  // The source's own volume and the group's setting multiply: 0.65 times 50 percent gives 0.325,
  // and the source's 0.65 is left as it was.
  EXPECT_FLOAT_EQ(r->last[0].gain, 0.65f * 0.5f);
  // A muted voice is still handed on, with gain 0, which keeps its place in the list.
  EXPECT_FLOAT_EQ(r->last[1].gain, 0.0f);

  s.set("look_touch_sensitivity", "200");
  s.set("look_mouse_invert", "1");
  s.set("look_stick_sensitivity", "50");
  // Stored percentages become factors: 200 turns into 2.0 and 50 into 0.5.
  EXPECT_FLOAT_EQ(kb::LookTuning::current().touch.sensitivity, 2.0f);
  EXPECT_TRUE(kb::LookTuning::current().mouse.invertY);
  EXPECT_FLOAT_EQ(kb::LookTuning::current().stick.sensitivity, 0.5f);

  s.set("text_scale", "120");
  EXPECT_FLOAT_EQ(kb::Text::scale(), 1.2f);

  s.set("language", "ja");
  EXPECT_EQ(kb::Translation::language(), "ja");
  s.set("language", "en");
  EXPECT_EQ(kb::Translation::language(), "en");

  s.set("fullscreen", "1");
  // The store keeps switches as "1" and "0", while the run settings get the word "true".
  EXPECT_EQ(kb::Settings::instance().get("fullscreen"), "true");
}

TEST_F(SettingsStoreTest, QualityAndItsPartsReachWhatTheRendererReadsEachFrame) {
  kb::KeyValueStore store(dir.string());
  SettingsStore s(store);
  // No world is passed, so quality changes must work through the process-wide run settings alone.
  s.onChange([&](const std::string& k) { applySettingEffect(nullptr, s, k); });
  kb::QualitySetting renderer("a hardware renderer");
  s.set("graphics_quality", "high");
  EXPECT_EQ(renderer.current().msaaSamples, 4);
  EXPECT_EQ(renderer.current().shadowMapSize, 2048);

  s.set("graphics_quality", "low");
  EXPECT_FLOAT_EQ(renderer.current().resolutionScale, 0.5f);
  EXPECT_EQ(renderer.current().shadowMapSize, 0);

  s.set("shadow_size", "1024");
  s.set("render_scale", "90");
  s.set("msaa", "2");
  s.set("max_fps", "30");
  s.set("vsync", "0");
  const kb::RenderQuality& q = renderer.current();
  // Overriding single parts doesn't change the preset's name: it remains Low although five of its
  // parts differ.
  EXPECT_EQ(q.preset, kb::QualityPreset::Low);
  EXPECT_EQ(q.shadowMapSize, 1024);
  EXPECT_FLOAT_EQ(q.resolutionScale, 0.9f);
  EXPECT_EQ(q.msaaSamples, 2);
  EXPECT_EQ(q.maxFps, 30);
  EXPECT_FALSE(q.vsync);

  // A preset chosen again takes its own parts back.
  s.set("graphics_quality", "medium");
  EXPECT_EQ(renderer.current().shadowMapSize, 1024);
  EXPECT_FLOAT_EQ(renderer.current().resolutionScale, 0.75f);
  EXPECT_EQ(renderer.current().msaaSamples, 0);
  // vsync was switched off by hand, so reading true again shows that the new preset dropped that
  // choice as well.
  EXPECT_TRUE(renderer.current().vsync);
}

TEST_F(SettingsStoreTest, AtStartOnlyChosenValuesBecomeRunSettings) {
  kb::Settings::instance().set("graphics_quality", "medium");  // from the data folder
  kb::KeyValueStore store(dir.string());
  {
    SettingsStore s(store);
    applyAllSettingEffects(nullptr, s);
    // The store is empty at this point. Applying the default here would overwrite the "medium"
    // that came from the data folder.
    EXPECT_EQ(kb::Settings::instance().get("graphics_quality"), "medium");
    EXPECT_FALSE(kb::Settings::instance().has("fullscreen"));
    s.set("graphics_quality", "low");
  }
  // Emptying the run settings stands in for a new process, so the "low" read below can come only
  // from the store.
  kb::Settings::instance().clear();
  SettingsStore s(store);
  applyAllSettingEffects(nullptr, s);
  EXPECT_EQ(kb::Settings::instance().get("graphics_quality"), "low");
}

}  // namespace
