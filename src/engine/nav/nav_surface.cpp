/*
 * Registers both settings under their names with the type registry; nothing else runs here.
 */
#include "engine/nav/nav_surface.h"

#include "engine/core/type_registry.h"

namespace kb {

void NavSurface::describe(TypeBuilder<NavSurface>& t) {
  t.field("walkable", &NavSurface::walkable).field("includeChildren", &NavSurface::includeChildren);
}

}  // namespace kb
