#include "npc/npc.h"

#include "engine/core/type_registry.h"
#include "npc/enemy_ai.h"

void registerNpcTypes(kb::TypeRegistry& registry) { registry.add<EnemyAI>("EnemyAI"); }
