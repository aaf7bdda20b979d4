#pragma once
// RayHit: what a ray, line, sphere or capsule cast hit first.
#include <glm/glm.hpp>

namespace kb {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct RayHit {
  glm::vec3 point{0.0f};   // world point of first contact
  glm::vec3 normal{0.0f};  // surface normal there, pointing back at the caster
  float distance = 0.0f;   // metres travelled along the cast direction until contact
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  // the body the collider rides, if any
  SceneObject* object = nullptr;   // the collider's own object
  Transform* transform = nullptr;  // the collider's own transform
};

}  // namespace kb
