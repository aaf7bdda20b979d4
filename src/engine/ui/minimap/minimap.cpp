/*
 * Places a top-down map object over its target and switches the map camera object with the visible
 * flag. Both are done at start and again in every late update, so changes to the fields take
 * effect by the next one.
 */
#include "engine/ui/minimap/minimap.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/portable_math.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace kb {

void Minimap::describe(TypeBuilder<Minimap>& t) {
  t.field("target", &Minimap::target)
      .field("height", &Minimap::height)
      .field("rotateWithTarget", &Minimap::rotateWithTarget)
      .field("mapCamera", &Minimap::mapCamera)
      .field("visible", &Minimap::visible);
}

void Minimap::follow(Transform& t) {
  target = &t;
  place();
}

void Minimap::setVisible(bool on) {
  visible = on;
  applyVisibility();
}

void Minimap::onStart() {
  applyVisibility();
  place();
}

void Minimap::lateUpdate() {
  applyVisibility();
  place();
}

void Minimap::applyVisibility() {
  // setActive is called only on a difference, not on every frame.
  if (mapCamera && mapCamera->activeSelf() != visible) mapCamera->setActive(visible);
}

void Minimap::place() {
  // Following itself would raise the object by height on every update.
  if (!target || target == &transform()) return;
  // Pitch down: +z (the view axis) turns to -y and +y (the picture's up) to +z.
  glm::quat rot = kb::pmath::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  if (rotateWithTarget) {
    const glm::vec3 f = target->forward();
    // The pitch applies first, then the yaw about the world's up axis. A target facing straight up
    // or down has no heading, so north stays up.
    if (f.x * f.x + f.z * f.z > 1e-8f) rot = kb::pmath::angleAxis(kb::pmath::atan2(f.x, f.z), glm::vec3(0, 1, 0)) * rot;
  }
  transform().setPositionAndRotation(target->position() + glm::vec3(0.0f, height, 0.0f), rot);
}

}  // namespace kb
