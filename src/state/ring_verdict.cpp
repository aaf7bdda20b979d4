/*
 * Turns a level number, the counters and the presence of a next checkpoint into a verdict, without
 * touching the scene. Named guards are checked first, then the levels with a fixed outcome, and
 * the rest go to a goal that compares a count with what is needed. The three small builders give
 * the common verdicts.
 */
#include "state/ring_verdict.h"

#include "state/checkpoint_goal.h"

namespace {

RingVerdict complete() {
  RingVerdict v;
  v.playSuccessSound = true;
  v.newState = GameState::LevelCompleted;
  v.destroyRing = true;
  return v;
}

RingVerdict fail() {
  RingVerdict v;
  v.newState = GameState::LevelFailed;
  v.destroyRing = true;
  return v;
}

RingVerdict objective() {
  RingVerdict v;
  v.newState = GameState::LevelObjective;
  return v;
}

// Completed once the goal's count is reached; objective while the goal can still be met (or
// always, for a goal without a guard limit); failed otherwise.
RingVerdict byGoal(const CheckpointGoal& goal, const RingCounters& c, const std::function<int()>& remainingGuards) {
  // With needed and keepOpen both 3 and 1 done, 2 guards left still show the objective and 1 left
  // fails. Without keepOpen the guards are not counted at all.
  const int done = countOf(goal.kind, c);
  if (done >= goal.needed) return complete();
  if (!goal.keepOpen || remainingGuards() >= *goal.keepOpen - done) return objective();
  return fail();
}

}  // namespace

RingVerdict judgeCheckpoint(int level, bool hasNextRing, const RingCounters& c,
                            const std::function<int()>& remainingGuards) {
  // Tested before the named guards, so a level out of range changes nothing even while they stand.
  if (level < 0 || level > 8) return {};
  if (c.namedStanding > 0) return objective();
  switch (level) {
    case 0: {
      RingVerdict v = complete();
      v.stateBeforeSound = true;
      return v;
    }
    case 4:
    case 8: {
      RingVerdict v;
      v.playSuccessSound = true;
      if (hasNextRing) {
        v.openNext = true;
        v.destroyRing = true;
        v.releaseHero = level == 4;  // level 8 keeps the hero frozen
      } else {
        v.newState = GameState::LevelCompleted;
        v.destroyRing = true;
      }
      return v;
    }
    case 6: {
      if (hasNextRing) {
        RingVerdict v;
        v.playSuccessSound = true;
        v.releaseHero = true;
        v.openNext = true;
        v.destroyRing = true;
        v.addShurikens = 50;
        return v;
      }
      // The last checkpoint of level 6 is judged by its goal below.
      break;
    }
    default:
      break;
  }
  // The levels that count kills or hits.
  if (const std::optional<CheckpointGoal> goal = checkpointGoal(level, hasNextRing))
    return byGoal(*goal, c, remainingGuards);
  return {};
}

RingVerdict judgeChallengeCheckpoint(const std::function<int()>& remainingGuards) {
  // Uses <= because the kill counter can exceed the counted total, giving a negative remainder.
  return remainingGuards() <= 0 ? complete() : objective();
}
