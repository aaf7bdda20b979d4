/*
 * Hands the type registry the nav components, each under its class name.
 */
#include "engine/nav/nav.h"

#include "engine/core/type_registry.h"

namespace kb {

void registerNavTypes(TypeRegistry& r) {
  r.add<NavAgent>("NavAgent");
  r.add<NavSurface>("NavSurface");
  r.add<NavBuildSettings>("NavBuildSettings");
}

}  // namespace kb
