#pragma once
// Minimap: keeps its object `height` metres above a target, looking straight down, so a camera on
// this object (or below it) draws the map. With `rotateWithTarget` the map turns so that the
// target's facing points up the picture; otherwise north (+z) is up.
//
// `visible` switches the `mapCamera` object on and off. The flag is applied at once by setVisible
// and kept in step every late update, so data may set it too. The map camera may be this object
// itself: the follow then stops while hidden and resumes when shown again.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class Minimap : public Behaviour {
 public:
  Transform* target = nullptr;
  float height = 62.0f;  // metres above the target, above the markers
  bool rotateWithTarget = false;
  SceneObject* mapCamera = nullptr;
  bool visible = true;

  static void describe(TypeBuilder<Minimap>& t);

  void follow(Transform& t);
  void setVisible(bool on);

  void onStart() override;
  void lateUpdate() override;

 private:
  void applyVisibility();
  void place();
};

}  // namespace kb
