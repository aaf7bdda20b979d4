// The settings screen as a player reaches it: taps through the input script's pointer path, from the
// main menu and from the pause panel, and what the changes do in the same run and the next one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/frame_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/text.h"
#include "hero/hero_camera.h"
#include "state/settings_store.h"
#include "support/scenario.h"

namespace {

using kbtest::runScenario;

// Through the level's opening (cut scene, objective) with the ads off, so the panels take taps.
constexpr const char* kOpening = "2.3 tap SkipButton\n2.8 tap ObjectiveButton\n";

// Calls `fn` after every late step of the world it joins.
struct Sampler : kb::FrameSystem {
  explicit Sampler(std::function<void(kb::World&)> f) : fn(std::move(f)) {}
  void afterLateUpdate(kb::World& w) override { fn(w); }
  std::function<void(kb::World&)> fn;
};

std::vector<int> storedValues(const kbtest::ScenarioRun& run, const std::string& key) {
  std::vector<int> out;
  for (const auto* e : run.all("store", {{"key", key}})) out.push_back(e->data["value"].get<int>());
  return out;
}

TEST(SettingsScreen, FromTheMainMenuChangedByTapsAndBackToTheMenu) {
  auto run = runScenario({.scene = "MainMenu",
                          .seconds = 4.5f,
                          .input = "1.0 tap SettingsButton\n1.5 tap MusicVolumeDown\n2.0 tap MusicVolumeDown\n"
                                   "2.5 tap GraphicsTab\n2.8 tap GraphicsQualityUp\n3.2 tap SettingsBackButton\n"
                                   "3.8 tap PlayButton\n"});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(storedValues(run, "music_volume"), (std::vector<int>{70, 60}));
  EXPECT_TRUE(run.has("store", {{"key", "graphics_quality"}, {"value", "low"}}));  // auto, then low
  // Back on the main panel: its play button is on screen again and opens the level selection.
  for (const auto* e : run.all("log")) EXPECT_EQ(e->data["text"].get<std::string>().find("tap:"), std::string::npos);

  // The next run of the game reads what this one stored, in the settings' own file.
  kb::KeyValueStore store(run.saveDir, "settings.txt");
  SettingsStore settings(store);
  EXPECT_EQ(settings.getInt("music_volume"), 60);
  EXPECT_EQ(settings.get("graphics_quality"), "low");
}

TEST(SettingsScreen, FromThePausePanelTheBackKeyReturnsToThePauseAndPlayGoesOn) {
  auto run =
      runScenario({.scene = "GamePlay",
                   .seconds = 8.0f,
                   .input = std::string(kOpening) + "4.0 tap PauseButton\n4.5 tap SettingsButton\n5.0 tap CameraTab\n"
                                                    "5.5 tap LookTouchSensitivityUp\n6.0 back\n6.5 tap SettingsButton\n"
                                                    "7.0 tap SettingsBackButton\n7.5 tap ResumeButton\n",
                   .level = 0,
                   .noAds = true});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(storedValues(run, "look_touch_sensitivity"), (std::vector<int>{125}));
  // The back key and the Back button close the settings only: the game stays paused until Resume.
  std::vector<nlohmann::json> states = run.values("currentGameState");
  EXPECT_EQ(states, (std::vector<nlohmann::json>{"GamePlay", "LevelObjective", "GamePlay", "LevelPaused", "GamePlay"}));
  const auto* resumed = run.all("var", {{"name", "currentGameState"}, {"value", "GamePlay"}}).back();
  EXPECT_GT(resumed->t, 7.4);
  for (const auto* e : run.all("log")) EXPECT_EQ(e->data["text"].get<std::string>().find("tap:"), std::string::npos);
}

TEST(SettingsScreen, ACorruptStoredValueFallsBackWithOneLineAndTheScreenShowsTheDefault) {
  std::string shown;
  Sampler sampler([&shown](kb::World& w) {
    if (kb::SceneObject* v = w.find("MusicVolumeValue"))
      if (auto* text = v->transform().find("Text")->object().getComponent<kb::Text>()) shown = text->text;
  });
  auto run = runScenario({.scene = "MainMenu",
                          .seconds = 1.5f,
                          .input = "1.0 tap SettingsButton\n",
                          .store = {{"music_volume", 250}, {"unlockedLevel_ep", 2}},
                          .storeStrings = {{"touch_controls", "sometimes"}},
                          .beforeFirstFrame = [&](kb::World& w) { w.addSystem(&sampler); }});
  ASSERT_EQ(run.status, 0) << run.error;
  int warnings = 0;
  for (const auto* e : run.all("log"))
    if (e->data["text"].get<std::string>().rfind("warning: settings: stored", 0) == 0) ++warnings;
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(shown, "80%");
  EXPECT_EQ(run.values("unlockedLevel").back(), 2);  // the progress beside them is untouched
}

// Remapping through the pointer and the keyboard: a free key is bound, one another action holds is
// refused with the reason on the message line, the back key ends a wait without leaving the
// screen, and the controls' reset takes the shipped bindings back.
TEST(SettingsScreen, KeysAreRemappedConflictsRefusedAndResetFromTheScreen) {
  std::vector<std::string> messages;
  Sampler sampler([&messages](kb::World& w) {
    if (kb::SceneObject* m = w.find("Message"))
      if (auto* t = m->getComponent<kb::Text>(); t && (messages.empty() || messages.back() != t->text))
        messages.push_back(t->text);
  });
  auto run = runScenario({.scene = "MainMenu",
                          .seconds = 5.5f,
                          .input = "1.0 tap SettingsButton\n1.5 tap ControlsTab\n2.0 tap BindJumpKey\n2.3 key T\n"
                                   "2.8 tap BindPunchKey\n3.1 key R\n3.5 tap BindKickKey\n3.8 back\n"
                                   "4.2 tap MoreTab\n4.6 tap ResetControlsButton\n",
                          .beforeFirstFrame = [&](kb::World& w) { w.addSystem(&sampler); }});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(run.has("store", {{"key", "binding_key_Jump"}, {"value", "T"}}));
  EXPECT_FALSE(run.has("store", {{"key", "binding_key_Punch"}}));
  bool refused = false;
  for (const std::string& m : messages)
    refused = refused || m.find("key R is already bound to Kick") != std::string::npos;
  EXPECT_TRUE(refused) << ::testing::PrintToString(messages);
  for (const auto* e : run.all("log")) EXPECT_EQ(e->data["text"].get<std::string>().find("tap:"), std::string::npos);
  kb::KeyValueStore store(run.saveDir, "settings.txt");
  EXPECT_FALSE(store.hasKey("binding_key_Jump"));  // reset
  EXPECT_TRUE(std::filesystem::exists(run.saveDir + "/settings.txt"));
}

// The same drags on the touch pad (the script's pad lines) turn the view by the stored sensitivity.
TEST(SettingsScreen, TouchPadSensitivityScalesTheCameraTurnForTheSameDrag) {
  auto turn = [](std::map<std::string, int> store) {
    float before = 0, after = 0;
    Sampler sampler([&](kb::World& w) {
      kb::SceneObject* cam = w.find("HeroCamera");
      HeroCamera* hc = cam ? cam->getComponent<HeroCamera>() : nullptr;
      if (!hc) {
        for (auto& o : w.objects())
          if (auto* c = o->getComponent<HeroCamera>()) hc = c;
      }
      if (!hc) return;
      if (w.unscaledTime() < 3.9) before = hc->xAngl;
      after = hc->xAngl;
    });
    std::string input = kOpening;
    for (int i = 0; i < 10; ++i) input += std::to_string(4.0 + 0.05 * i) + " pad 0.4 0\n";
    auto run = runScenario({.scene = "GamePlay",
                            .seconds = 5.0f,
                            .input = input,
                            .level = 0,
                            .store = std::move(store),
                            .noAds = true,
                            .beforeFirstFrame = [&](kb::World& w) { w.addSystem(&sampler); }});
    EXPECT_EQ(run.status, 0) << run.error;
    return after - before;
  };
  const float normal = turn({});
  const float doubled = turn({{"look_touch_sensitivity", 200}});
  ASSERT_GT(std::fabs(normal), 1.0f);
  EXPECT_NEAR(doubled, 2.0f * normal, std::fabs(normal) * 0.05f);
}

}  // namespace
