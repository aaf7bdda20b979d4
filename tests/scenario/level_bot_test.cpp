// The bot on a story level, headless, from the start of the gameplay scene: it answers the level's
// opening (cut scene, objective panel) by tapping, draws the sword, walks the navigation mesh to
// the guards and fights them, with nothing but the player's controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "support/level_bot.h"
#include "support/scenario.h"

namespace {

TEST(LevelBot, OpensTheLowerTownAndFightsItsFirstGroupThroughThePlayersControls) {
  auto bot = std::make_shared<kbtest::LevelBot>(kbtest::LevelBot::Goal{6, 0, false});
  kbtest::ScenarioOptions o;
  o.scene = "GamePlay";
  o.level = 3;
  o.seconds = 45.0f;
  o.beforeFirstFrame = [bot](kb::World& w) { bot->install(w); };
  const kbtest::ScenarioRun run = kbtest::runScenario(o);
  ASSERT_EQ(run.status, 0) << run.error;

  // The objective panel came up and the bot's tap closed it.
  const auto states = run.values("currentGameState");
  const auto objective = std::find(states.begin(), states.end(), "LevelObjective");
  ASSERT_NE(objective, states.end());
  EXPECT_NE(std::find(objective, states.end(), "GamePlay"), states.end());
  EXPECT_GE(bot->taps(), 1);
  // It drew the sword and a guard of the first group fell to it.
  const auto weapons = run.values("hero.weaponState");
  EXPECT_NE(std::find(weapons.begin(), weapons.end(), "Sword"), weapons.end());
  const auto kills = run.values("EnemyDiedCounter");
  ASSERT_FALSE(kills.empty());
  EXPECT_GE(kills.back().get<int>(), 1) << bot->report();
  EXPECT_GT(bot->strikes(), 0);
}

}  // namespace
