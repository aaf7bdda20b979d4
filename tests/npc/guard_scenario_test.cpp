// The arena played headless with an input script: past the opening the hero walks north into the
// guards.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/in_play.h"
#include "support/scenario.h"

namespace {

TEST(GuardScenario, AGuardNoticesTheHeroAndStrikesHimDownUntilTheLevelFails) {
  auto run = kbtest::runScenario(
      {.scene = "Arena", .seconds = 24.0f + kbtest::kPlayFrom, .input = kbtest::afterOpening("0.5 axis Vertical 1\n")});
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(run.has("scene", {{"name", "Arena"}}));

  const kbtest::TraceEvent* alert = run.first("sound", {{"kind", "voice"}, {"slot", 1}});
  ASSERT_NE(alert, nullptr) << "no guard noticed the hero";

  // Every strike costs half its weapon's power: 10 (hand), 15 (leg) or 25 (sword).
  auto health = run.values("hero.currentHealth");
  ASSERT_GE(health.size(), 3u);
  EXPECT_EQ(health.front(), 100);
  EXPECT_EQ(health.back(), 0);
  for (std::size_t i = 1; i < health.size(); ++i) {
    const int loss = health[i - 1].get<int>() - health[i].get<int>();
    const bool last = i + 1 == health.size();
    if (last)
      EXPECT_LE(loss, 25);
    else
      EXPECT_TRUE(loss == 10 || loss == 15 || loss == 25) << "lost " << loss;
  }
  auto firstLoss = run.all("var", {{"name", "hero.currentHealth"}});
  ASSERT_GE(firstLoss.size(), 2u);
  EXPECT_GT(firstLoss[1]->t, alert->t) << "the strikes come after the alert";

  // The hero's death fails the level; the failed panel's music follows 1 s of game time later.
  const kbtest::TraceEvent* failed = run.first("var", {{"name", "currentGameState"}, {"value", "LevelFailed"}});
  ASSERT_NE(failed, nullptr);
  const kbtest::TraceEvent* music = run.first("sound", {{"kind", "music"}, {"slot", 2}});
  ASSERT_NE(music, nullptr);
  EXPECT_NEAR(music->t - failed->t, 1.0, 0.02);
  // Guards decide nothing once the level is over: no alert after it.
  for (const kbtest::TraceEvent* e : run.all("sound", {{"kind", "voice"}, {"slot", 1}})) EXPECT_LE(e->t, failed->t);
}

}  // namespace
