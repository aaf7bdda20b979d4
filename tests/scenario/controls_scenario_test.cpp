// The controls as a player reaches them: menus by keys and the gamepad (focus ring, Enter / A,
// Escape / B), the question before quitting, the pause key, and a stored rebinding that then
// drives its action. Every line of the scripts goes through the devices' path.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "support/scenario.h"
#include "ui/controls_page.h"

namespace {

int interstitials(const kbtest::ScenarioRun& run) {
  return static_cast<int>(run.all("ad", {{"kind", "interstitial"}}).size());
}

// The first arrow key shows the ring on the main panel's first button (Play); Enter presses it;
// on the level selection the ring starts on the first tile and Right moves it to the next one,
// which Enter starts.
TEST(ControlsScenario, ArrowKeysAndEnterGoThroughTheMainMenuIntoALevel) {
  auto run = kbtest::runScenario({.scene = "MainMenu",
                                  .seconds = 3.0f,
                                  .input = "0.5 key Down\n1.0 key Return\n1.5 key Right\n2.0 key Return\n",
                                  .store = {{"unlockedLevel_ep", 2}},
                                  .noAds = true});
  ASSERT_EQ(run.status, 0) << run.error;
  const auto* level = run.first("var", {{"name", "currentLevel"}, {"value", 1}});
  ASSERT_NE(level, nullptr) << "the second tile was not started";
  EXPECT_NEAR(level->t, 2.0, 0.05);
  EXPECT_TRUE(run.has("scene", {{"name", "Loading"}}));
}

// The gamepad: the d-pad shows the ring, A presses Play, B steps back from the level selection
// (one interstitial step) and on the main panel asks before quitting; B again answers no. Then
// Escape asks again with the ring on "No": Enter keeps the game running; Escape, Left and Enter on
// "Yes" quit.
TEST(ControlsScenario, EscapeOrGamepadBOnTheMainScreenAsksFirstAndNoKeepsTheGameRunning) {
  auto run = kbtest::runScenario({.scene = "MainMenu",
                                  .seconds = 6.0f,
                                  .input = "0.5 gamepad button dpdown\n"
                                           "1.0 gamepad button a\n"
                                           "1.5 gamepad button b\n"
                                           "2.0 gamepad button b\n"
                                           "2.5 gamepad button b\n"
                                           "3.0 key Escape\n"
                                           "3.5 key Return\n"
                                           "4.0 key Escape\n"
                                           "4.5 key Left\n"
                                           "5.0 key Return\n",
                                  .noAds = true});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(interstitials(run), 1) << "leaving the level selection counts one step";
  ASSERT_EQ(run.all("quit").size(), 1u) << "only the yes quits";
  EXPECT_NEAR(run.all("quit")[0]->t, 5.0, 0.05);
  EXPECT_FALSE(run.has("scene", {{"name", "Loading"}}));
}

// Key P (the "Pause" button) pauses a level through the pause button's path, and resumes it from
// the pause panel; the gamepad's start does the same.
TEST(ControlsScenario, ThePauseKeyPausesTheLevelAndResumesIt) {
  auto run = kbtest::runScenario({.scene = "GamePlay",
                                  .seconds = 1.8f,
                                  .input = "0.2 key P\n0.6 key P\n1.0 gamepad button start\n1.4 tap ResumeButton\n",
                                  .level = 0,
                                  .noAds = true});
  ASSERT_EQ(run.status, 0) << run.error;
  std::vector<std::string> states;
  for (const auto& v : run.values("currentGameState")) states.push_back(v.get<std::string>());
  EXPECT_EQ(states, (std::vector<std::string>{"GamePlay", "LevelPaused", "GamePlay", "LevelPaused", "GamePlay"}));
  EXPECT_TRUE(run.has("var", {{"name", "hud.currentMeue"}, {"value", "LevelPaused"}}));
  EXPECT_EQ(interstitials(run), 2) << "the pause button's path requests one each time";
}

// A rebinding stored by an earlier run: the new key pauses, the shipped one does nothing now; a
// corrupt stored binding keeps its default and says so in one line.
TEST(ControlsScenario, AStoredRebindingDrivesItsActionAndACorruptOneFallsBack) {
  auto run = kbtest::runScenario({.scene = "GamePlay",
                                  .seconds = 1.2f,
                                  .input = "0.2 key P\n0.6 key T\n",
                                  .level = 0,
                                  .storeStrings = {{"binding_key_Pause", "T"}, {"binding_key_Jump", "Spcae"}},
                                  .noAds = true});
  ASSERT_EQ(run.status, 0) << run.error;
  const auto* paused = run.first("var", {{"name", "currentGameState"}, {"value", "LevelPaused"}});
  ASSERT_NE(paused, nullptr);
  EXPECT_NEAR(paused->t, 0.6, 0.05) << "P is no longer the pause key";
  EXPECT_TRUE(run.has("log", {{"text", "warning: store: binding_key_Jump: unknown key Spcae; the default is kept"}}));
}

}  // namespace

namespace {

// Reads the controls page's texts at the end of every frame, as the player sees them.
struct ControlsPageReader : kb::FrameSystem {
  std::string device, actions, controls;
  void endFrame(kb::World& world) override {
    const ControlsPage* page = world.findObjectOfType<ControlsPage>();
    if (!page || !page->object().activeInHierarchy()) return;
    device = page->deviceText ? page->deviceText->text : "";
    actions = page->actionsText->text + "\n" + page->actionsText2->text;
    controls = page->controlsText->text + "\n" + page->controlsText2->text;
  }
};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A mouse click on the main menu's Controls button opens the page for the keyboard and mouse: one
// control beside each action (a line missing in one column would pair every later action with the
// wrong control), the move keys a set at a time, the attacks on their own keys and mouse buttons.
// A gamepad button then turns the page to the gamepad's bindings.
TEST(ControlsScenario, TheControlsPageListsTheBindingsOfTheDeviceInUse) {
  struct Case {
    const char* name;
    std::string input;
    const char* device;
    std::vector<std::pair<std::string, std::string>> shows;  // action, control
  };
  const std::string click = "1.0 mouse down 120 660\n1.1 mouse up 120 660\n";
  const std::vector<Case> cases = {
      {"mouse",
       click,
       "Keyboard and mouse",
       {{"Move", "W A S D / Up Left Down Right"}, {"Punch", "Q / left mouse button"}, {"Pause", "P"}}},
      {"gamepad", click + "1.5 gamepad button dpdown\n", "Gamepad", {{"Move", "Left stick"}, {"Pause", "Start"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto reader = std::make_shared<ControlsPageReader>();
    auto run = kbtest::runScenario({.scene = "MainMenu",
                                    .seconds = 2.0f,
                                    .input = c.input,
                                    .noAds = true,
                                    .runName = std::string("controls_page_") + c.name,
                                    .beforeFirstFrame = [reader](kb::World& w) { w.addSystem(reader.get()); }});
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_EQ(reader->device, c.device) << "the page did not open for the device in use";
    const auto actions = lines(reader->actions);
    const auto controls = lines(reader->controls);
    ASSERT_EQ(actions.size(), controls.size());
    for (const auto& [action, control] : c.shows) {
      const auto at = std::find(actions.begin(), actions.end(), action);
      ASSERT_NE(at, actions.end()) << action;
      EXPECT_EQ(controls[at - actions.begin()], control) << action;
    }
  }
}

}  // namespace
