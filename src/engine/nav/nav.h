#pragma once
// engine/nav: navigation meshes built with Recast from a level's walkable static colliders, and
// agents that walk them in a DetourCrowd.
//
// Level data marks its ground and obstacles with NavSurface and may set the build with
// NavBuildSettings; the app installs a NavSystem per World and calls NavSystem::build after
// instantiating a level. Game code uses NavAgent only and never sees a Recast or Detour type.
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_system.h"

namespace kb {

class TypeRegistry;

// Registers every component type of engine/nav and their fields.
void registerNavTypes(TypeRegistry& registry);

}  // namespace kb
