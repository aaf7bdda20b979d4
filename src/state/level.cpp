/*
 * Ties the level classes to the strings by which they are looked up. The strings are independent
 * of the C++ names, so renaming a class need not change its key.
 */
#include "state/level.h"

#include "engine/core/actions.h"
#include "engine/core/type_registry.h"
#include "state/challenge_group.h"
#include "state/door.h"
#include "state/fall_floor.h"
#include "state/level_hint.h"
#include "state/level_hud.h"
#include "state/level_loader.h"
#include "state/level_stock.h"
#include "state/palette_colour.h"
#include "state/ring.h"

// Types go into the registry passed in, but the clip action goes into the process-wide Actions
// instance, whichever registry is given.
void registerLevelTypes(kb::TypeRegistry& registry) {
  registry.add<LevelLoader>("LevelLoader");
  registry.add<LevelStock>("LevelStock");
  registry.add<LevelHint>("LevelHint");
  registry.add<LevelHud>("LevelHud");
  registry.add<PaletteColour>("PaletteColour");
  registry.add<Door>("Door");
  registry.add<FallFloor>("FallFloor");
  registry.add<Ring>("Ring");
  registry.add<ChallengeGroup>("ChallengeGroup");
  // The ring's celebration clip ends the level through its event.
  kb::Actions::instance().add<Ring>("Ring", "setLevelCompleteState", &Ring::setLevelCompleteState);
}
