/*
 * Holds the table of story-level goals and turns running kill counters into progress and wording.
 * A level number picks a goal, the goal's kind picks the counter to read, and the two become an
 * ObjectiveProgress that the text functions put into words. Challenges skip the table and measure
 * kills against the guards seen so far. The functions keep no state, so equal arguments give equal
 * results.
 */
#include "state/checkpoint_goal.h"

#include <algorithm>

#include "engine/core/translation.h"
#include "state/ring_verdict.h"

std::optional<CheckpointGoal> checkpointGoal(int level, bool hasNextRing) {
  switch (level) {
    case 1:
      return CheckpointGoal{KillKind::Arrow, 2, 2};
    case 2:
      return CheckpointGoal{KillKind::Arrow, 4, 4};
    case 3:
      return CheckpointGoal{KillKind::Any, 6, std::nullopt};
    case 5:
      return CheckpointGoal{KillKind::Any, 9, std::nullopt};
    case 6:
      // The first checkpoint hands out shurikens; the second counts their hits.
      if (hasNextRing) return std::nullopt;
      return CheckpointGoal{KillKind::Surriken, 8, 10};
    case 7:
      return CheckpointGoal{KillKind::Arrow, 10, 4};
    default:
      return std::nullopt;
  }
}

// Passing false asks for the last checkpoint, so level 6 yields its eight shuriken hits rather
// than none.
std::optional<CheckpointGoal> levelGoal(int level) { return checkpointGoal(level, false); }

// Any leaves the switch and falls to the total of deaths, whatever caused them.
int countOf(KillKind kind, const RingCounters& c) {
  switch (kind) {
    case KillKind::Arrow:
      return c.byArrow;
    case KillKind::Surriken:
      return c.bySurriken;
    case KillKind::Named:
      return 0;  // no level goal counts them: a checkpoint's named guards go through namedProgress
    case KillKind::Any:
      break;
  }
  return c.enemyDied;
}

std::optional<ObjectiveProgress> objectiveProgress(int level, bool isChallenge, const RingCounters& counters,
                                                   int guardsSoFar) {
  if (isChallenge) {
    // A goal of 0 would count as met at once, since 0 >= 0, so no progress is reported until a
    // guard has been counted.
    if (guardsSoFar <= 0) return std::nullopt;
    return ObjectiveProgress{KillKind::Any, std::min(counters.enemyDied, guardsSoFar), guardsSoFar};
  }
  const std::optional<CheckpointGoal> goal = levelGoal(level);
  if (!goal) return std::nullopt;
  // Kills past the goal change nothing: the count stops at it.
  return ObjectiveProgress{goal->kind, std::min(countOf(goal->kind, counters), goal->needed), goal->needed};
}

ObjectiveProgress namedProgress(int listed, int standing) {
  // With 5 listed and 2 standing, 3 are done. The clamp keeps the count between 0 and listed if
  // the two numbers disagree; listed must not be negative, as std::clamp needs its lower bound no
  // higher than its upper.
  return ObjectiveProgress{KillKind::Named, std::clamp(listed - standing, 0, listed), listed};
}

// Returns plain English, not passed through translation as countLabel is. Only exactly 1 takes the
// singular, so 0 gives "kills".
std::string countNoun(KillKind kind, int n) {
  const bool one = n == 1;
  switch (kind) {
    case KillKind::Arrow:
      return one ? "arrow kill" : "arrow kills";
    case KillKind::Surriken:
      return one ? "shuriken hit" : "shuriken hits";
    case KillKind::Named:
      return one ? "guard" : "guards";
    case KillKind::Any:
      break;
  }
  return one ? "kill" : "kills";
}

std::string missingText(const ObjectiveProgress& p) {
  // Past this check left is at least 1, so no text ever speaks of zero or a negative number
  // missing.
  if (p.met()) return {};
  const int left = p.needed - p.done;
  const std::string n = std::to_string(left);
  switch (p.kind) {
    case KillKind::Named:
      return kb::fill(kb::trn("{1} guard still stands", "{1} guards still stand", left), {n});
    case KillKind::Arrow:
      return kb::fill(kb::trn("{1} more arrow kill", "{1} more arrow kills", left), {n});
    case KillKind::Surriken:
      return kb::fill(kb::trn("{1} more shuriken hit", "{1} more shuriken hits", left), {n});
    case KillKind::Any:
      break;
  }
  return kb::fill(kb::trn("{1} more kill", "{1} more kills", left), {n});
}

std::string countLabel(KillKind kind, int n) {
  switch (kind) {
    case KillKind::Arrow:
      return kb::trn("Arrow kill", "Arrow kills", n);
    case KillKind::Surriken:
      return kb::trn("Shuriken hit", "Shuriken hits", n);
    case KillKind::Named:
      return kb::trn("Guard", "Guards", n);
    case KillKind::Any:
      break;
  }
  return kb::trn("Kill", "Kills", n);
}
