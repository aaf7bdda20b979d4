// Each castle level played through by the bot, headless, from the start of the gameplay scene as
// `--level N` starts it: it skips the cut scene and closes the objective panel by tapping, then
// plays with the player's controls alone until the checkpoint completes the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "state/game_constants.h"
#include "support/level_bot.h"
#include "support/scenario.h"

namespace {

struct LevelCase {
  int level;
  float seconds;  // game time given: a careful player's pace and some
};

std::string nameOf(const testing::TestParamInfo<LevelCase>& info) { return "Level" + std::to_string(info.param.level); }

int lastInt(const kbtest::ScenarioRun& run, const std::string& var) {
  const auto v = run.values(var);
  return v.empty() ? 0 : v.back().get<int>();
}

class LevelWin : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelWin, TheBotCompletesItWithThePlayersControls) {
  const LevelCase c = GetParam();
  // KB_CHALLENGE=n plays level 0 as challenge n, as accepting it on a completed panel leaves the
  // game, with the time it takes: for trying a challenge's balance.
  const char* challenge = c.level == 0 ? std::getenv("KB_CHALLENGE") : nullptr;
  const kbtest::LevelBot::Goal goal = kbtest::LevelBot::goalFor(c.level, challenge != nullptr);
  auto bot = std::make_shared<kbtest::LevelBot>(goal);
  kbtest::ScenarioOptions o;
  o.scene = "GamePlay";
  o.level = c.level;
  o.seconds = c.seconds;
  o.beforeFirstFrame = [bot, challenge](kb::World& w) {
    bot->install(w);
    if (challenge) {
      GameConstants::isDungeonModeActivated = true;
      GameConstants::currentDungeonLevel = std::atoi(challenge);
    }
  };
  if (challenge) o.seconds = 900;
  // Another seed draws other strike paces and parries: KB_LEVEL_SEED=n tries a level's balance.
  if (const char* seed = std::getenv("KB_LEVEL_SEED")) o.seed = std::strtoull(seed, nullptr, 10);
  const auto started = std::chrono::steady_clock::now();
  const kbtest::ScenarioRun run = kbtest::runScenario(o);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(run.status, 0) << run.error;

  const auto states = run.values("currentGameState");
  const auto objective = std::find(states.begin(), states.end(), "LevelObjective");
  ASSERT_NE(objective, states.end()) << "the objective panel never came up";
  const auto completed = std::find(objective, states.end(), "LevelCompleted");
  const kbtest::TraceEvent* done = run.first("var", {{"name", "currentGameState"}, {"value", "LevelCompleted"}});
  std::printf("level %d: %s at %.0f s of game time (%.1f s wall), %d kills, %d by arrow, health %d, %s\n", c.level,
              done ? "completed" : "not completed", done ? done->t : o.seconds, wall, lastInt(run, "EnemyDiedCounter"),
              lastInt(run, "EnemyDiedByArrowCounter"), lastInt(run, "hero.currentHealth"), bot->report().c_str());
  ASSERT_NE(completed, states.end()) << "last state " << states.back() << "; " << bot->report();
  EXPECT_EQ(std::find(states.begin(), completed, "LevelFailed"), completed);
  EXPECT_GE(lastInt(run, "EnemyDiedCounter"), goal.kills);
  EXPECT_GE(lastInt(run, "EnemyDiedByArrowCounter"), goal.arrowKills);
  EXPECT_GE(bot->taps(), 1) << "the objective panel is closed by a tap";
}

INSTANTIATE_TEST_SUITE_P(Castle, LevelWin,
                         testing::Values(LevelCase{0, 240}, LevelCase{1, 150}, LevelCase{2, 200}, LevelCase{3, 200},
                                         LevelCase{4, 200}),
                         nameOf);

}  // namespace
