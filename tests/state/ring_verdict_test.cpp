/*
 * Checks that judgeCheckpoint turns a level number, the presence of a next ring, the kill counters
 * and a guard-counting callback into the right RingVerdict. A table of cases goes through
 * expectOutcome, which translates one coarse outcome into the verdict fields it must carry. The
 * tests after the table pin what expectOutcome leaves open: the hero's release, the shuriken gift,
 * the order of state and sound, and whether the callback is asked at all.
 */
#include "state/ring_verdict.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

enum class Out { Nothing, Complete, Fail, Objective, OpenNext, CompleteKeepSound };

// The counters are positional: kills, arrow kills, shuriken strikes, then guards named by the
// checkpoint and still standing. A row that gives three numbers leaves the fourth at its initial
// value.
struct Case {
  int level;
  bool hasNext;
  RingCounters counters;
  int remaining;  // guards left, if a rule asks
  Out expected;
  std::string why;
};

// What each outcome means for the checkpoint, apart from the level-specific extras.
void expectOutcome(const RingVerdict& v, Out out, const std::string& why) {
  // The rows share the same expectation lines, so a failure can be told apart only by this text.
  SCOPED_TRACE(why);
  switch (out) {
    case Out::Nothing:
      // Compared with a default verdict as a whole, so that a level without a rule can't slip
      // through with a stray sound or state.
      EXPECT_EQ(v, RingVerdict{});
      break;
    case Out::Complete:
    case Out::CompleteKeepSound:
      EXPECT_TRUE(v.playSuccessSound);
      EXPECT_EQ(v.newState, GameState::LevelCompleted);
      EXPECT_TRUE(v.destroyRing);
      EXPECT_FALSE(v.openNext);
      break;
    case Out::Fail:
      EXPECT_FALSE(v.playSuccessSound);
      EXPECT_EQ(v.newState, GameState::LevelFailed);
      EXPECT_TRUE(v.destroyRing);
      break;
    case Out::Objective:
      EXPECT_FALSE(v.playSuccessSound);
      EXPECT_EQ(v.newState, GameState::LevelObjective);
      EXPECT_FALSE(v.destroyRing);  // the hero may come back
      EXPECT_FALSE(v.openNext);
      break;
    case Out::OpenNext:
      EXPECT_TRUE(v.openNext);
      EXPECT_TRUE(v.destroyRing);
      // An empty state means that play goes on: the ring goes and the next one opens, but the
      // level is not over.
      EXPECT_FALSE(v.newState.has_value());
      break;
  }
}

TEST(RingVerdict, NineLevelRulesOverCountersAndGuardsLeft) {
  // Rows sit on both sides of a limit. Level 2 wants four arrow kills: 3 with 1 guard left can
  // still reach 4 and stays open, while 1 with 2 left reaches only 3 and fails. Level 7 doesn't
  // add up that way: ten complete it, yet 4 with none left stays open and 3 with none left fails.
  const Case cases[] = {
      {0, false, {0, 0, 0}, 0, Out::Complete, "level 0 completes at once"},
      {0, true, {0, 0, 0}, 0, Out::Complete, "level 0 ignores a next ring"},
      {1, false, {0, 2, 0}, 0, Out::Complete, "level 1: two arrow kills"},
      {1, false, {1, 1, 0}, 3, Out::Objective, "level 1: one arrow kill, three guards left"},
      {1, false, {1, 1, 0}, 1, Out::Objective, "level 1: one arrow kill, exactly one guard left"},
      {1, false, {1, 1, 0}, 0, Out::Fail, "level 1: one arrow kill, no guard left"},
      {1, false, {5, 0, 0}, 1, Out::Fail, "level 1: no arrow kill, one guard left"},
      {2, false, {0, 4, 0}, 0, Out::Complete, "level 2: four arrow kills"},
      {2, false, {0, 3, 0}, 1, Out::Objective, "level 2: three arrow kills, one left"},
      {2, false, {0, 1, 0}, 2, Out::Fail, "level 2: one arrow kill, two left"},
      {3, false, {6, 0, 0}, 0, Out::Complete, "level 3: six kills"},
      {3, false, {5, 0, 0}, 0, Out::Objective, "level 3: five kills never fail"},
      {4, true, {0, 0, 0}, 0, Out::OpenNext, "level 4: chained"},
      {4, false, {0, 0, 0}, 0, Out::Complete, "level 4: last ring completes"},
      {5, false, {9, 0, 0}, 0, Out::Complete, "level 5: nine kills"},
      {5, false, {8, 0, 0}, 0, Out::Objective, "level 5: eight kills"},
      {6, true, {0, 0, 0}, 0, Out::OpenNext, "level 6: first ring opens the next"},
      {6, false, {0, 0, 8}, 0, Out::Complete, "level 6: eight shuriken strikes"},
      {6, false, {0, 0, 7}, 3, Out::Objective, "level 6: seven strikes, three left (10 - 7)"},
      {6, false, {0, 0, 7}, 2, Out::Fail, "level 6: seven strikes, two left"},
      {7, false, {0, 10, 0}, 0, Out::Complete, "level 7: ten arrow kills"},
      {7, false, {0, 4, 0}, 0, Out::Objective, "level 7: four arrow kills keep it open with none left"},
      {7, false, {0, 3, 0}, 0, Out::Fail, "level 7: three arrow kills, none left"},
      {7, false, {0, 3, 0}, 1, Out::Objective, "level 7: three arrow kills, one left"},
      {8, true, {0, 0, 0}, 0, Out::OpenNext, "level 8: chained"},
      {8, false, {0, 0, 0}, 0, Out::Complete, "level 8: last ring completes"},
      // Guards the checkpoint names (its level's data) hold every rule back while one stands.
      {4, false, {7, 0, 0, 1}, 0, Out::Objective, "level 4: the exit with one guard of the way standing"},
      {8, true, {5, 5, 0, 1}, 0, Out::Objective, "level 8: the King's seat with the King alive"},
      {8, true, {6, 5, 0, 0}, 0, Out::OpenNext, "level 8: the King's seat with all fallen opens the ending"},
      {0, false, {0, 0, 0, 2}, 0, Out::Objective, "level 0 too waits for the guards it names"},
      {6, false, {0, 0, 8, 1}, 0, Out::Objective, "level 6: eight strikes, a named guard standing"},
      {9, false, {9, 9, 9, 1}, 9, Out::Nothing, "no rule beyond level 8, named guards or not"},
      {9, false, {9, 9, 9}, 9, Out::Nothing, "no rule beyond level 8"},
      {-1, false, {0, 0, 0}, 0, Out::Nothing, "no rule below level 0"},
  };
  for (const Case& c : cases) {
    // The guard count goes in as a callback, so a row's `remaining` matters only where the rule
    // calls it.
    const RingVerdict v = judgeCheckpoint(c.level, c.hasNext, c.counters, [&] { return c.remaining; });
    expectOutcome(v, c.expected, c.why);
  }
}

TEST(RingVerdict, ChainedRingsReleaseTheHeroAndGiveShurikensByLevel) {
  auto none = [] { return 0; };
  // An empty counter set is enough here, because a chained ring opens the next one without any
  // kills unless a named guard stands.
  const RingVerdict four = judgeCheckpoint(4, true, {}, none);
  EXPECT_TRUE(four.playSuccessSound);
  EXPECT_TRUE(four.releaseHero);
  EXPECT_EQ(four.addShurikens, 0);

  const RingVerdict six = judgeCheckpoint(6, true, {}, none);
  EXPECT_TRUE(six.playSuccessSound);
  EXPECT_TRUE(six.releaseHero);
  EXPECT_EQ(six.addShurikens, 50);

  const RingVerdict eight = judgeCheckpoint(8, true, {}, none);
  EXPECT_TRUE(eight.playSuccessSound);
  EXPECT_FALSE(eight.releaseHero);  // the hero stays frozen

  // Only the first ring of level 6 gives shurikens; the last one judges them.
  EXPECT_EQ(judgeCheckpoint(6, false, {0, 0, 8}, none).addShurikens, 0);
  // Level 4 without a next ring completes instead of opening, and the release belongs to the
  // opening alone.
  EXPECT_FALSE(judgeCheckpoint(4, false, {}, none).releaseHero);
}

TEST(RingVerdict, LevelZeroWritesTheStateBeforeItsSound) {
  // Both calls complete their level, so the flag's difference comes from the level and not from
  // the outcome.
  EXPECT_TRUE(judgeCheckpoint(0, false, {}, [] { return 0; }).stateBeforeSound);
  EXPECT_FALSE(judgeCheckpoint(3, false, {6, 0, 0}, [] { return 0; }).stateBeforeSound);
}

TEST(RingVerdict, GuardsAreCountedOnlyByRulesThatNeedThem) {
  // The callback counts its own calls, which shows whether a rule asked, something the verdict
  // can't tell.
  int asked = 0;
  auto count = [&] {
    ++asked;
    return 5;
  };
  // With empty counters and no next ring, levels 0, 4 and 8 complete while 3 and 5 stay open;
  // neither result depends on how many guards are left.
  for (int level : {0, 3, 4, 5, 8}) judgeCheckpoint(level, false, {}, count);
  judgeCheckpoint(6, true, {}, count);
  judgeCheckpoint(1, false, {0, 2, 0}, count);  // met: no need to count
  EXPECT_EQ(asked, 0);
  // One arrow kill is short of two, so the rule must know whether a guard is left for the second,
  // and it asks exactly once.
  judgeCheckpoint(1, false, {0, 1, 0}, count);
  EXPECT_EQ(asked, 1);
}

}  // namespace
