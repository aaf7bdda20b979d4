// The level flow from the splash as a player taps it: PLAY, the first level's tile, Skip of the
// cut scene, the objective's button, Skip of the camera sequence, a walk into the checkpoint (the
// hero stands a few steps before it), the completed panel's Next level.
#include <gtest/gtest.h>

#include "level_flow_support.h"

namespace {

using kbtest::Seen;

TEST(LevelFlowChain, FromTheSplashThroughTheFirstLevelToTheNext) {
  kbtest::ScenarioOptions o;
  o.seconds = 16.0f;
  o.noAds = true;
  o.afterSceneLoad = kbtest::heroBeforeTheLastCheckpoint();
  // The title sequence lasts 4.5 s; the gameplay scene is up at about 5.8 s and its cut scene
  // starts 2 s later.
  o.input =
      "5.0 tap PlayButton\n5.5 tap Level0\n8.3 tap SkipButton\n9.0 tap ObjectiveButton\n9.5 tap SkipButton\n"
      "9.7 axis Vertical 1\n12.0 axis Vertical 0\n13.5 tap NextLevelButton\n";
  auto run = kbtest::runScenario(o);
  ASSERT_EQ(run.status, 0) << run.error;
  const std::vector<Seen> expected = {
      {"scene", {{"name", "Splash"}}},
      {"scene", {{"name", "MainMenu"}}},
      {"scene", {{"name", "Loading"}}},
      {"scene", {{"name", "GamePlay"}}},
      {"sound", {{"kind", "music"}, {"slot", 5}}},  // the cut scene
      {"sound", {{"kind", "music"}, {"slot", 4}}},  // the objective panel
      {"var", {{"name", "currentGameState"}, {"value", "LevelObjective"}}},
      {"sound", {{"kind", "music"}, {"slot", 1}}},
      {"var", {{"name", "currentGameState"}, {"value", "GamePlay"}}},
      {"store", {{"key", "unlockedLevel_ep"}, {"value", 1}}},
      {"var", {{"name", "currentGameState"}, {"value", "LevelCompleted"}}},
      {"sound", {{"kind", "music"}, {"slot", 3}}},
      {"var", {{"name", "currentLevel"}, {"value", 1}}},
      {"scene", {{"name", "Loading"}}},
      {"scene", {{"name", "GamePlay"}}},
  };
  EXPECT_EQ(kbtest::missingInOrder(run, expected), "");
  // The objective panel opens 0.2 s after the skip at 8.3 s.
  const kbtest::TraceEvent* objective = run.first("var", {{"name", "currentGameState"}, {"value", "LevelObjective"}});
  ASSERT_NE(objective, nullptr);
  EXPECT_NEAR(objective->f / 60.0, 8.3 + 0.2, 0.05);
}

}  // namespace
