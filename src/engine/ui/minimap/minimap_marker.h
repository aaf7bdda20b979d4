#pragma once
// MinimapMarker: a guard's (or any owner's) dot on the minimap. The marker object is a child of its
// owner carrying a flat coloured mesh; it is kept `height` metres above the owner and level (only
// the owner's yaw is kept), high enough that only the top-down map camera sees it.
// removeFromMap() switches the marker object off for good (until showOnMap()).
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class MinimapMarker : public Behaviour {
 public:
  float height = 50.0f;  // metres above the owner: out of the hero camera's view

  static void describe(TypeBuilder<MinimapMarker>& t);

  void removeFromMap();
  void showOnMap();
  bool isOnMap() const;

  void onStart() override;
  void lateUpdate() override;

 private:
  void place();
};

}  // namespace kb
