/*
 * Holds the marker above its parent object at start and in every late update, copying only the
 * parent's heading; showing and hiding work by switching the marker's own object.
 */
#include "engine/ui/minimap/minimap_marker.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/portable_math.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace kb {

void MinimapMarker::describe(TypeBuilder<MinimapMarker>& t) { t.field("height", &MinimapMarker::height); }

void MinimapMarker::removeFromMap() { object().setActive(false); }

void MinimapMarker::showOnMap() { object().setActive(true); }

// Also false when a parent object is inactive.
bool MinimapMarker::isOnMap() const { return object().activeInHierarchy(); }

void MinimapMarker::onStart() { place(); }

void MinimapMarker::lateUpdate() { place(); }

void MinimapMarker::place() {
  Transform* owner = transform().parent();
  if (!owner) return;
  // Identity (w comes first), kept when the owner faces almost straight up or down and has no
  // usable heading.
  glm::quat rot(1, 0, 0, 0);
  const glm::vec3 f = owner->forward();
  if (f.x * f.x + f.z * f.z > 1e-8f) rot = kb::pmath::angleAxis(kb::pmath::atan2(f.x, f.z), glm::vec3(0, 1, 0));
  transform().setPositionAndRotation(owner->position() + glm::vec3(0.0f, height, 0.0f), rot);
}

}  // namespace kb
