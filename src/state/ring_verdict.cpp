/*
 * Decides what a checkpoint does from the level, the kill counters and a guard-count callback, and
 * returns it as a RingVerdict without writing any game state itself. The level switch and the
 * challenge rule share small builders for the completed, failed and objective outcomes, and byKind
 * chooses among the three for levels won with one kind of weapon.
 */
#include "state/ring_verdict.h"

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

// Leaves destroyRing false, so the ring stays and can be judged again later.
RingVerdict objective() {
  RingVerdict v;
  v.newState = GameState::LevelObjective;
  return v;
}

// Completed at `needed` kills of the kind; objective while enough guards remain to reach it
// (`keepOpen` minus the kills so far); failed otherwise.
RingVerdict byKind(int kills, int needed, int keepOpen, const std::function<int()>& remainingGuards) {
  // The kill test comes first, so a goal already met never asks for the guard count. On level 1
  // (needed 2, keepOpen 2) one arrow kill with 1 guard left gives 1 >= 1, the objective; with 0
  // left it fails.
  if (kills >= needed) return complete();
  if (remainingGuards() >= keepOpen - kills) return objective();
  return fail();
}

}  // namespace

RingVerdict judgeCheckpoint(int level, bool hasNextRing, const RingCounters& c,
                            const std::function<int()>& remainingGuards) {
  switch (level) {
    case 0: {
      RingVerdict v = complete();
      v.stateBeforeSound = true;
      return v;
    }
    case 1:
      return byKind(c.byArrow, 2, 2, remainingGuards);
    case 2:
      return byKind(c.byArrow, 4, 4, remainingGuards);
    case 3:
      // This rule has no failing outcome: with 5 kills the ring shows the objective, with 6 it
      // completes.
      return c.enemyDied >= 6 ? complete() : objective();
    case 4:
    case 8: {
      RingVerdict v;
      v.playSuccessSound = true;
      // With a next ring linked, newState stays empty and play goes on; the last ring of the chain
      // completes the level.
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
    case 5:
      return c.enemyDied >= 9 ? complete() : objective();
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
      return byKind(c.bySurriken, 8, 10, remainingGuards);
    }
    case 7:
      return byKind(c.byArrow, 10, 4, remainingGuards);
    default:
      return {};
  }
}

RingVerdict judgeChallengeCheckpoint(const std::function<int()>& remainingGuards) {
  // Zero or below counts as done, so more kills than counted guards also completes.
  return remainingGuards() <= 0 ? complete() : objective();
}
