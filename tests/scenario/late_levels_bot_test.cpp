// The late story levels played through by the bot, headless, from each level's start as
// `--level N` starts it: it answers the opening by tapping, then plays with the player's controls
// alone until the checkpoint completes the level: the halls' nine kills and the chest (5), the
// shuriken rack and eight shuriken strikes against the alarm's waves (6), ten arrow strikes from the
// barricades (7), and the captains on the wall walk shot on the way to the King's door (8).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/level_bot.h"
#include "support/scenario.h"

namespace {

struct LateCase {
  int level;
  float seconds;  // game time given: a careful player's pace and some
};

int lastInt(const kbtest::ScenarioRun& run, const std::string& var) {
  const auto v = run.values(var);
  return v.empty() ? 0 : v.back().get<int>();
}

class LateLevelWin : public testing::TestWithParam<LateCase> {};

TEST_P(LateLevelWin, TheBotCompletesItFromItsStart) {
  const LateCase c = GetParam();
  const kbtest::LevelBot::Goal goal = kbtest::LevelBot::goalFor(c.level);
  auto bot = std::make_shared<kbtest::LevelBot>(goal);
  kbtest::ScenarioOptions o;
  o.scene = "GamePlay";
  o.level = c.level;
  o.seconds = c.seconds;
  o.beforeFirstFrame = [bot](kb::World& w) { bot->install(w); };
  // Another seed draws other strike paces and parries: KB_LEVEL_SEED=n tries a level's balance.
  if (const char* seed = std::getenv("KB_LEVEL_SEED")) o.seed = std::strtoull(seed, nullptr, 10);
  const auto started = std::chrono::steady_clock::now();
  const kbtest::ScenarioRun run = kbtest::runScenario(o);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(run.status, 0) << run.error;

  const auto states = run.values("currentGameState");
  const auto completed = std::find(states.begin(), states.end(), "LevelCompleted");
  const kbtest::TraceEvent* done = run.first("var", {{"name", "currentGameState"}, {"value", "LevelCompleted"}});
  std::printf(
      "level %d: %s at %.0f s of game time (%.1f s wall), %d kills, %d by arrow, %d shuriken strikes, "
      "health %d, %s\n",
      c.level, done ? "completed" : "not completed", done ? done->t : c.seconds, wall, lastInt(run, "EnemyDiedCounter"),
      lastInt(run, "EnemyDiedByArrowCounter"), lastInt(run, "EnemyDiedBySurrikenCounter"),
      lastInt(run, "hero.currentHealth"), bot->report().c_str());
  ASSERT_NE(completed, states.end()) << "last state " << states.back() << "; " << bot->report();
  EXPECT_EQ(std::find(states.begin(), completed, "LevelFailed"), completed);
  EXPECT_GE(lastInt(run, "EnemyDiedCounter"), goal.kills);
  EXPECT_GE(lastInt(run, "EnemyDiedBySurrikenCounter"), goal.shurikenKills);
}

INSTANTIATE_TEST_SUITE_P(Castle, LateLevelWin,
                         testing::Values(LateCase{5, 240}, LateCase{6, 200}, LateCase{7, 300}, LateCase{8, 240}),
                         [](const testing::TestParamInfo<LateCase>& i) {
                           return "Level" + std::to_string(i.param.level);
                         });

}  // namespace
