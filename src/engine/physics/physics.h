#pragma once
// engine/physics: rigid bodies, colliders, triggers, contacts, casts and layers, on Bullet.
//
// Components (RigidBody, BoxCollider, SphereCollider, CapsuleCollider, BoxSetCollider,
// ConeTwistJoint) are behaviours that enter the simulation on onEnable and leave it on onDisable
// and onDestroy. A World's simulation is its PhysicsWorld (a FrameSystem that the app creates);
// game code uses the Physics facade below, which acts on the current world, and never sees a
// Bullet type. Units: metres, seconds, kilograms; y up; gravity (0, -9.81, 0). Layer masks are
// bit sets of layers 0..31 (-1: all).
#include <optional>

#include "engine/physics/box_collider.h"
#include "engine/physics/box_set_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_hit.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace kb {

class TypeRegistry;

// Registers every component type of engine/physics and their fields.
void registerPhysicsTypes(TypeRegistry& registry);

// Queries and settings of the current world's PhysicsWorld. Each throws std::logic_error when
// the current world has no PhysicsWorld installed.
class Physics {
 public:
  static constexpr int kAllLayers = PhysicsWorld::kAllLayers;
  static constexpr int layerBit(int layer) { return static_cast<int>(1u << layer); }

  static std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       int layerMask = kAllLayers);
  static std::optional<RayHit> linecast(const glm::vec3& from, const glm::vec3& to, int layerMask = kAllLayers);
  // A line cast that passes through every collider `counts` turns down.
  static std::optional<RayHit> linecast(const glm::vec3& from, const glm::vec3& to, int layerMask,
                                        const PhysicsWorld::CastFilter& counts);
  static std::optional<RayHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                          float maxDistance, int layerMask = kAllLayers);
  static std::optional<RayHit> capsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                           const glm::vec3& direction, float maxDistance, int layerMask = kAllLayers);
  static void ignoreLayerCollision(int a, int b, bool ignore = true);
  static bool layerCollisionIgnored(int a, int b);
  static PhysicsWorld& world();
};

}  // namespace kb
