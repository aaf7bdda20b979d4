/*
 * Checks that the goal a level announces is the one its checkpoint judges by. levelGoal gives a
 * kind of kill and a count, and judgeCheckpoint is then asked about counters one short of that
 * count and exactly at it. The other tests pin the progress worked out from the counters and the
 * wording of what is still missing. Plain values go in and come out, so no game world is set up.
 */
#include "state/checkpoint_goal.h"

#include <gtest/gtest.h>

#include <string>

#include "state/ring_verdict.h"

namespace {

// The goal a level's last checkpoint counts is the one it judges by: one count short the level
// is not won there, at the count it is.
TEST(CheckpointGoal, TheCountShownIsTheCountTheCheckpointCompletesAt) {
  const auto plenty = [] { return 20; };
  // Levels without a count are skipped here, so a level that lost its goal by mistake would pass
  // the loop unnoticed; the fixed expectations after it catch that.
  for (int level = 0; level <= 8; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::optional<CheckpointGoal> goal = levelGoal(level);
    if (!goal) continue;
    auto counters = [&](int n) {
      RingCounters c;
      (goal->kind == KillKind::Arrow ? c.byArrow : goal->kind == KillKind::Surriken ? c.bySurriken : c.enemyDied) = n;
      return c;
    };
    const RingVerdict shortOfIt = judgeCheckpoint(level, false, counters(goal->needed - 1), plenty);
    EXPECT_NE(shortOfIt.newState, GameState::LevelCompleted);
    EXPECT_EQ(judgeCheckpoint(level, false, counters(goal->needed), plenty).newState, GameState::LevelCompleted);
  }
  // The levels that count, and those that do not (reaching the place is the goal).
  EXPECT_EQ(levelGoal(1), (CheckpointGoal{KillKind::Arrow, 2, 2}));
  EXPECT_EQ(levelGoal(3), (CheckpointGoal{KillKind::Any, 6, std::nullopt}));
  EXPECT_EQ(levelGoal(6), (CheckpointGoal{KillKind::Surriken, 8, 10}));
  EXPECT_EQ(checkpointGoal(6, true), std::nullopt) << "level 6's first checkpoint hands out shurikens";
  for (int level : {0, 4, 8, 9, -1}) EXPECT_EQ(levelGoal(level), std::nullopt) << level;
}

TEST(CheckpointGoal, ProgressAndWhatIsMissing) {
  struct Case {
    int level;
    bool challenge;
    // Filled by position as all kills, arrow kills, shuriken hits: {4, 2, 2} on level 5, where any
    // kill counts, gives 4 of 9.
    RingCounters counters;
    int guardsSoFar;
    std::optional<ObjectiveProgress> progress;
    // Compared only when there is progress, so the empty text in the rows without a goal is not
    // checked.
    std::string missing;
  };
  const Case cases[] = {
      {1, false, {0, 0, 0}, 0, ObjectiveProgress{KillKind::Arrow, 0, 2}, "2 more arrow kills"},
      {1, false, {3, 1, 0}, 0, ObjectiveProgress{KillKind::Arrow, 1, 2}, "1 more arrow kill"},
      {1, false, {4, 3, 0}, 0, ObjectiveProgress{KillKind::Arrow, 2, 2}, ""},  // stops at the goal
      {5, false, {4, 2, 2}, 0, ObjectiveProgress{KillKind::Any, 4, 9}, "5 more kills"},
      {6, false, {2, 0, 7}, 0, ObjectiveProgress{KillKind::Surriken, 7, 8}, "1 more shuriken hit"},
      {7, false, {0, 4, 0}, 0, ObjectiveProgress{KillKind::Arrow, 4, 10}, "6 more arrow kills"},
      {0, false, {2, 0, 0}, 0, std::nullopt, ""},
      {4, false, {2, 0, 0}, 0, std::nullopt, ""},
      // A challenge counts its kills against the guards that have come so far.
      {0, true, {3, 1, 0}, 8, ObjectiveProgress{KillKind::Any, 3, 8}, "5 more kills"},
      {0, true, {0, 0, 0}, 0, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.challenge ? " (challenge)" : ""));
    const std::optional<ObjectiveProgress> p = objectiveProgress(c.level, c.challenge, c.counters, c.guardsSoFar);
    EXPECT_EQ(p, c.progress);
    if (p) {
      EXPECT_EQ(missingText(*p), c.missing);
    }
  }
}

TEST(CheckpointGoal, NamedGuardsCountAsTheyFall) {
  // The arguments are the guards named and those still standing, while the result holds the
  // fallen: 6 named and 6 standing is 0 of 6.
  EXPECT_EQ(namedProgress(6, 6), (ObjectiveProgress{KillKind::Named, 0, 6}));
  EXPECT_EQ(missingText(namedProgress(6, 6)), "6 guards still stand");
  EXPECT_EQ(missingText(namedProgress(6, 1)), "1 guard still stands");
  EXPECT_TRUE(namedProgress(6, 0).met());
  EXPECT_EQ(missingText(namedProgress(6, 0)), "");
  EXPECT_EQ(countNoun(KillKind::Named, 6), "guards");
}

}  // namespace
