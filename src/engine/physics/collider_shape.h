#pragma once
// ColliderShape: one primitive of a collider in its object's local space, before the object's
// scale. The physics world builds its simulation shapes from these; navigation triangulates them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kb {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 center{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 halfExtents{0.5f};  // Box
  float radius = 0.5f;          // Sphere, Capsule
  float height = 2.0f;          // Capsule: end to end, caps included
  int axis = 1;                 // Capsule: 0 x, 1 y, 2 z
};

}  // namespace kb
