/*
 * Exposes the build settings by field name so that level data can set them; config() then packs
 * the same members into a NavMeshConfig.
 */
#include "engine/nav/nav_build_settings.h"

#include "engine/core/type_registry.h"

namespace kb {

void NavBuildSettings::describe(TypeBuilder<NavBuildSettings>& t) {
  t.field("agentRadius", &NavBuildSettings::agentRadius)
      .field("agentHeight", &NavBuildSettings::agentHeight)
      .field("agentClimb", &NavBuildSettings::agentClimb)
      .field("agentSlope", &NavBuildSettings::agentSlope)
      .field("cellSize", &NavBuildSettings::cellSize)
      .field("cellHeight", &NavBuildSettings::cellHeight);
}

}  // namespace kb
