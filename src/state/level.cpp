#include "state/level.h"

#include "engine/anim/animation_events.h"
#include "engine/core/type_registry.h"
#include "state/door.h"
#include "state/level_loader.h"
#include "state/ring.h"

void registerLevelTypes(kb::TypeRegistry& registry) {
  registry.add<LevelLoader>("LevelLoader");
  registry.add<Door>("Door");
  registry.add<Ring>("Ring");
  kb::AnimationEvents& events = kb::AnimationEvents::instance();
  if (!events.isBound("setLevelCompleteState")) events.bind("setLevelCompleteState", &Ring::setLevelCompleteState);
}
