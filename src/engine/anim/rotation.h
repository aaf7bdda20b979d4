#pragma once
// Rotation helpers shared by the runtime and the authoring tool. Euler angles are degrees applied
// z, then x, then y (the Transform convention), so data written in Euler angles reads the same
// everywhere.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/core/portable_math.h"

namespace kb::anim {

inline glm::quat eulerDegrees(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = kb::pmath::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = kb::pmath::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = kb::pmath::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

inline glm::quat yawDegrees(float deg) { return kb::pmath::angleAxis(glm::radians(deg), glm::vec3(0, 1, 0)); }

// Normalized blend of two rotations along the shorter arc.
inline glm::quat nlerpShort(const glm::quat& a, glm::quat b, float t) {
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a * (1.0f - t) + b * t);
}

// The rotation that turns unit vector `from` onto unit vector `to`.
inline glm::quat rotationBetween(const glm::vec3& from, const glm::vec3& to) {
  const float d = glm::dot(from, to);
  if (d > 0.99999f) return glm::quat(1, 0, 0, 0);
  if (d < -0.99999f) {
    glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), from);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), from);
    return kb::pmath::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const glm::vec3 c = glm::cross(from, to);
  return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

}  // namespace kb::anim
