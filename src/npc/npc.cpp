/*
 * Adds six guard and civilian types to the type registry. Each is registered under the string
 * given here, so renaming a class in the code does not by itself change its registered name.
 */
#include "npc/npc.h"

#include "engine/core/type_registry.h"
#include "npc/arrow_enemy_detector.h"
#include "npc/change_civillion_animations.h"
#include "npc/civillion_ai.h"
#include "npc/enemy_ai.h"
#include "npc/enemy_wave_controller.h"
#include "npc/guard_health_bar_view.h"

void registerNpcTypes(kb::TypeRegistry& registry) {
  registry.add<EnemyAI>("EnemyAI");
  registry.add<GuardHealthBarView>("GuardHealthBarView");
  registry.add<EnemyWaveController>("EnemyWaveController");
  registry.add<ArrowEnemyDetector>("ArrowEnemyDetector");
  registry.add<CivillionAI>("CivillionAI");
  registry.add<ChangeCivillionAnimations>("ChangeCivillionAnimations");
}
