/*
 * Holds listed guards inactive and activates them in batches from a routine. onCreate checks the
 * settings and deactivates the guards from currentEnemy onwards; onStart then builds the delay and
 * starts the routine. currentEnemy is the shared progress: the index of the next guard and, at the
 * same time, the number already passed.
 */
#include "npc/enemy_wave_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/data_error.h"
#include "npc/enemy_ai.h"
#include "state/game_constants.h"

void EnemyWaveController::describe(kb::TypeBuilder<EnemyWaveController>& t) {
  t.field("enemies", &EnemyWaveController::enemies)
      .field("currentEnemy", &EnemyWaveController::currentEnemy)
      .field("enemyActivationTime", &EnemyWaveController::enemyActivationTime)
      .field("perWaveEnemies", &EnemyWaveController::perWaveEnemies);
}

void EnemyWaveController::onCreate() {
  const std::string where = "EnemyWaveController on \"" + object().name() + "\": ";
  // A wave of 0 would never move currentEnemy forward, and the routine would never end.
  if (perWaveEnemies < 1)
    throw kb::DataError(where + "perWaveEnemies: must be at least 1, got " + std::to_string(perWaveEnemies));
  if (enemyActivationTime < 0)
    throw kb::DataError(where + "enemyActivationTime: must not be negative, got " +
                        std::to_string(enemyActivationTime));
  if (currentEnemy < 0)
    throw kb::DataError(where + "currentEnemy: must not be negative, got " + std::to_string(currentEnemy));
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    if (!enemies[i]) throw kb::DataError(where + "enemies[" + std::to_string(i) + "]: no guard");
    // Guards still to come stay out of play (and out of the checkpoints' count) until their wave.
    if (static_cast<int>(i) >= currentEnemy) enemies[i]->object().setActive(false);
  }
}

void EnemyWaveController::onStart() {
  delay = kb::Wait{static_cast<float>(enemyActivationTime)};
  startRoutine(releaseWaves());
}

kb::Routine EnemyWaveController::releaseWaves() {
  for (;;) {
    // The first wave waits for the level's opening to hand play over, then comes at once.
    if (GameConstants::isLevelOpening) {
      co_await kb::nextFrame();
      continue;
    }
    if (GameConstants::currentGameState == GameState::GamePlay) {
      // Tested only at the start of a step, so the routine lives on for one more delay after the
      // last wave.
      if (currentEnemy >= static_cast<int>(enemies.size())) break;
      releaseNextWave();
    }
    co_await delay;
  }
}

void EnemyWaveController::releaseNextWave() {
  // The last wave may be short: with 5 guards in waves of 2, currentEnemy goes 0, 2, 4, 5.
  const int end = std::min(currentEnemy + perWaveEnemies, static_cast<int>(enemies.size()));
  for (; currentEnemy < end; ++currentEnemy) enemies[static_cast<std::size_t>(currentEnemy)]->object().setActive(true);
  kb::Log::write("Wave:" + std::to_string(currentEnemy));
}
