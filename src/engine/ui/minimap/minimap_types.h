#pragma once
// engine/ui/minimap: the top-down map that follows the hero, the markers it shows and the
// on-screen objective indicators.
#include "engine/core/type_registry.h"

namespace kb {

// Registers Minimap, MinimapMarker and ObjectiveIndicator.
void registerMinimapTypes(TypeRegistry& registry);

}  // namespace kb
