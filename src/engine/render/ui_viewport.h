#pragma once
// UiViewport: puts the Camera on its object into the window rectangle of an interface object,
// so an inset view (the minimap, a missile's own camera) sits where the interface's layout keeps
// room for it on every window shape, and draws only while that object is on screen: hidden with
// its layer, so under every panel that hides the layer. Applied in the late step (after the
// frame's interface changes) and whenever the object becomes active. In a world without that
// interface object the camera keeps the viewport and the enabled flag its data gives.
//
// The frame's children (its rim) show exactly while the camera draws into it, so an empty frame
// is not left on screen when the camera's object is switched off (the map flag, an arrow's
// camera after its first second).
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class UiViewport : public Behaviour {
 public:
  std::string frame;  // path of the interface object from the world's roots ("HUD/Controls/MapFrame")

  static void describe(TypeBuilder<UiViewport>& t);

  // Sets the camera's viewport and enabled flag from the frame object now.
  void apply();

  void onEnable() override { apply(); }
  void onDisable() override;
  void lateUpdate() override { apply(); }

 private:
  void showRim(SceneObject* frameObject, bool on);
};

}  // namespace kb
