#pragma once
// ChallengeGroup: what a level holds back for the bonus challenges played on its layout. Each list
// names the objects (guards, a wave controller with its guards below it, pick-ups) written
// inactive in the level and woken only in challenge mode, by `currentDungeonLevel`; in a story
// level the group does nothing, so the level plays exactly as written.
//
// A challenge is won by killing every guard: on waking, the group counts the guards of the
// challenge (the active ones, and those still waiting below a woken object, as a wave's are) and
// writes the count into its checkpoint's `totalEnemies`, so that the checkpoint, judging in
// challenge mode, knows the wave's guards before they come out.
#include <array>
#include <vector>

#include "engine/core/core.h"

class Ring;

class ChallengeGroup : public kb::Behaviour {
 public:
  std::vector<kb::SceneObject*> dungeonLevel0;  // woken for the challenge after level 1
  std::vector<kb::SceneObject*> dungeonLevel1;  // after level 4
  std::vector<kb::SceneObject*> dungeonLevel2;  // after level 7
  Ring* checkpoint = nullptr;                   // the checkpoint that judges "kill them all"

  static void describe(kb::TypeBuilder<ChallengeGroup>& t);

  // Checks the lists and the checkpoint (a fault is a data error naming the object and the field).
  void onCreate() override;
  // Once the level is built and its navigation mesh is in place: in challenge mode wakes the list
  // of the current challenge and counts its guards for the checkpoint.
  void onStart() override;

  // The list woken for challenge `n` (0 to 2; out of range is clamped).
  const std::vector<kb::SceneObject*>& listFor(int n) const;
  // Guards counted when the group woke; 0 before (or in a story level).
  int challengeGuards() const { return challengeGuards_; }

 private:
  int countGuards() const;
  int challengeGuards_ = 0;
};
