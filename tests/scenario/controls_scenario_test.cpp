// The controls as a player reaches them: menus by keys and the gamepad (focus ring, Enter / A,
// Escape / B), the question before quitting, the pause key, and a stored rebinding that then
// drives its action. Every line of the scripts goes through the devices' path.
#include <gtest/gtest.h>

#include "support/scenario.h"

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
// Escape asks again: Right and Enter pick "No", and the game runs on; Escape and Enter on "Yes"
// quit.
TEST(ControlsScenario, EscapeOrGamepadBOnTheMainScreenAsksFirstAndNoKeepsTheGameRunning) {
  auto run = kbtest::runScenario({.scene = "MainMenu",
                                  .seconds = 6.0f,
                                  .input = "0.5 gamepad button dpdown\n"
                                           "1.0 gamepad button a\n"
                                           "1.5 gamepad button b\n"
                                           "2.0 gamepad button b\n"
                                           "2.5 gamepad button b\n"
                                           "3.0 key Escape\n"
                                           "3.5 key Right\n"
                                           "4.0 key Return\n"
                                           "4.5 key Escape\n"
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
