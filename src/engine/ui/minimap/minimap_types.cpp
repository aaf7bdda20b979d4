/*
 * Adds the map follower, the marker and the objective indicator to the given registry, each under
 * its class name.
 */
#include "engine/ui/minimap/minimap_types.h"

#include "engine/ui/minimap/minimap.h"
#include "engine/ui/minimap/minimap_marker.h"
#include "engine/ui/minimap/objective_indicator.h"

namespace kb {

void registerMinimapTypes(TypeRegistry& registry) {
  registry.add<Minimap>("Minimap");
  registry.add<MinimapMarker>("MinimapMarker");
  registry.add<ObjectiveIndicator>("ObjectiveIndicator");
}

}  // namespace kb
