#pragma once
// RingVerdict: what an objective checkpoint does when the hero reaches it, decided by the level
// being played, the kill counters and the guards left. Kept apart from the Ring behaviour so that
// the nine level rules can be checked as a table without a scene.
#include <functional>
#include <optional>

#include "state/game_constants.h"

struct RingVerdict {
  bool playSuccessSound = false;      // effect slot 15 (item pick-up)
  bool stateBeforeSound = false;      // level 0 sets the state before the sound
  std::optional<GameState> newState;  // the game state to write, if any
  bool releaseHero = false;           // the hero's rigid body stops being kinematic
  bool openNext = false;              // activate `nextRing` (the checkpoint goes too)
  int addShurikens = 0;               // added to the hero's shuriken stock
  bool destroyRing = false;           // the checkpoint object is destroyed

  bool operator==(const RingVerdict&) const = default;
};

// The counters a verdict reads (the kill counters of the game state).
struct RingCounters {
  int enemyDied = 0;
  int byArrow = 0;
  int bySurriken = 0;
  int namedStanding = 0;  // guards the checkpoint names (its `guardsToKill`) still standing
};

// Judges a checkpoint of `level`. `remainingGuards` is asked only by the rules that need it (the
// count of guards is taken lazily, once per checkpoint). While a guard the checkpoint names still
// stands, the objective panel shows again whatever the level's rule: the level's own data says
// which guards its objective wants dead. A level outside 0..8 gives an empty verdict: nothing
// happens.
RingVerdict judgeCheckpoint(int level, bool hasNextRing, const RingCounters& counters,
                            const std::function<int()>& remainingGuards);

// Judges a checkpoint while a challenge is played (on level 0's layout, whose own rule would
// complete at once): "kill them all". Completed once no guard remains; otherwise the objective
// panel, since a challenge stays winnable while a guard is left to kill.
RingVerdict judgeChallengeCheckpoint(const std::function<int()>& remainingGuards);
