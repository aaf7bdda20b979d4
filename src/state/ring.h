#pragma once
// Ring: an objective checkpoint. The hero reaching its trigger (an object whose name contains
// "Ring") calls checkNextState, which judges the level by its rule (state/ring_verdict.h): the
// level is completed or failed, the objective panel is shown again, or the next checkpoint of a
// chained level is opened. Acts only while the game state is GamePlay. In challenge mode every
// checkpoint judges "kill them all" instead (state/ring_verdict.h).
//
// Scene requirements: a trigger collider; for the ending sequence, child 0 carries a ClipPlayer and
// child 2 starts inactive. The guards are the active objects tagged "Enemy". `guardsToKill` names
// the guards a level's objective wants dead before this checkpoint gives anything but the
// objective panel (in a story level; a challenge judges its own rule).
#include <vector>

#include "engine/core/core.h"
#include "state/sound_slot_player.h"

class Ring : public kb::Behaviour {
 public:
  kb::SceneObject* nextRing = nullptr;         // next checkpoint of a chained level, inactive until opened
  int totalEnemies = -1;                       // guards counted for this checkpoint; 0 or below: not yet
  std::vector<kb::SceneObject*> guardsToKill;  // guards (tag "Enemy") that must fall first

  // Checks `guardsToKill` (each entry a guard); a fault is a data error naming the entry.
  void onCreate() override;

  static void describe(kb::TypeBuilder<Ring>& t);

  // `player` is the hero's transform (his rigid body was just made kinematic); `pSoundManager`
  // plays effect slots. Does nothing outside GamePlay.
  void checkNextState(kb::Transform* player, const SoundSlotPlayer& pSoundManager);

  // The ending sequence, for scene data (a clip event) to start: 2 s later the clip player of
  // child 0 stops and child 2 appears; 13 s after that the level is completed, whatever the
  // state is by then.
  void setLevelCompleteState();

  // `totalEnemies` minus the kills; counts the active "Enemy" objects first when not counted yet.
  int remainingGuards();
  // Guards of `guardsToKill` not dead yet (a guard removed from the level counts as fallen).
  int guardsStanding() const;

 private:
  kb::Routine levelCompleteSequence();
};
