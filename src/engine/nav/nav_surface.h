#pragma once
// NavSurface: marks the static colliders of its object (and, with includeChildren, of its
// descendants) as navigation geometry: walkable ground, or with walkable off, an obstacle that
// cuts the mesh. Static colliders without a NavSurface above them are not seen by navigation.
#include "engine/core/component.h"

namespace kb {

template <class T>
class TypeBuilder;

class NavSurface : public Behaviour {
 public:
  bool walkable = true;
  bool includeChildren = true;
  static void describe(TypeBuilder<NavSurface>& t);
};

}  // namespace kb
