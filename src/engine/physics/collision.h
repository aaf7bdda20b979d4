#pragma once
// Collision: what Behaviour::onCollisionEnter receives, seen from the receiving side.
#include <vector>

#include <glm/glm.hpp>

namespace kb {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct ContactPoint {
  Collider* thisCollider = nullptr;   // the receiver's collider at this point (a child's, on a compound body)
  Collider* otherCollider = nullptr;  // the other side's collider at this point
  glm::vec3 point{0.0f};              // world position
  glm::vec3 normal{0.0f};             // from the other side towards the receiver
  float separation = 0.0f;            // negative while penetrating
};

struct Collision {
  Collider* collider = nullptr;        // the other side's collider of the first contact
  RigidBody* rigidBody = nullptr;      // the other side's body, or null for static geometry
  SceneObject* object = nullptr;       // the other body's object, else the other collider's
  Transform* transform = nullptr;      // transform of `object`
  glm::vec3 relativeVelocity{0.0f};    // other side's velocity minus the receiver's, at the step
  std::vector<ContactPoint> contacts;  // in the order the simulation reported them
};

}  // namespace kb
