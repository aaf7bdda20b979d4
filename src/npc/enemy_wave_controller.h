#pragma once
// EnemyWaveController: releases guards in waves. The listed guards wait inactive in the level; from
// the controller's start, `perWaveEnemies` of them are activated every `enemyActivationTime`
// seconds of game time, the first wave at once, until all are out. A step that falls outside
// GamePlay releases nothing, so the pending wave comes one whole interval later and no guard is
// skipped. Released guards set themselves up as any guard does on its first activation.
//
// Each release writes the debug-log line "Wave:" followed by the number of guards out so far.
#include <vector>

#include "engine/core/core.h"

class EnemyAI;

class EnemyWaveController : public kb::Behaviour {
 public:
  std::vector<EnemyAI*> enemies;  // in release order; held inactive until their wave
  int currentEnemy = 0;           // index of the next guard to release
  int enemyActivationTime = 10;   // seconds of game time between waves
  int perWaveEnemies = 1;         // guards per wave

  static void describe(kb::TypeBuilder<EnemyWaveController>& t);

  // Checks the settings (a fault is a data error naming the object and the field) and holds back
  // any listed guard that the level left active.
  void onCreate() override;
  // Runs once the whole scene is built and the HUD has set the state: makes `delay` and starts the
  // release routine, whose first step runs at once.
  void onStart() override;

  // True while the release routine runs: false once it has found every guard released (or its
  // object was deactivated, which stops it for good).
  bool isReleasing() const { return runningRoutineCount() > 0; }

 private:
  kb::Routine releaseWaves();
  void releaseNextWave();

  kb::Wait delay{10.0f};
};
