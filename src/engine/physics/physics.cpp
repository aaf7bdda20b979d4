/*
 * Registers the physics components with the type registry and forwards the static queries and
 * layer settings to the PhysicsWorld of the current World. Each forwarding call looks that world
 * up again through world(), so it follows a change of current World and no pointer is kept between
 * calls.
 */
#include "engine/physics/physics.h"

#include <stdexcept>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace kb {

void registerPhysicsTypes(TypeRegistry& r) {
  r.addEnum<CapsuleAxis>("CapsuleAxis", std::vector<std::string>{"X", "Y", "Z"});
  r.add<RigidBody>("RigidBody");
  r.add<Collider>("Collider");
  r.add<BoxCollider, Collider>("BoxCollider");
  r.add<SphereCollider, Collider>("SphereCollider");
  r.add<CapsuleCollider, Collider>("CapsuleCollider");
  r.add<BoxSetCollider, Collider>("BoxSetCollider");
  r.add<ConeTwistJoint>("ConeTwistJoint");
}

PhysicsWorld& Physics::world() {
  World* w = World::currentOrNull();
  PhysicsWorld* pw = w ? PhysicsWorld::of(*w) : nullptr;
  // Having no current World and having one without a PhysicsWorld end in the same exception, so
  // the callers above and below need no null check of their own.
  if (!pw) throw std::logic_error("Physics: the current world has no PhysicsWorld installed");
  return *pw;
}

std::optional<RayHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       int layerMask) {
  return world().raycast(origin, direction, maxDistance, layerMask);
}

std::optional<RayHit> Physics::linecast(const glm::vec3& from, const glm::vec3& to, int layerMask) {
  return world().linecast(from, to, layerMask);
}

std::optional<RayHit> Physics::linecast(const glm::vec3& from, const glm::vec3& to, int layerMask,
                                        const PhysicsWorld::CastFilter& counts) {
  return world().linecast(from, to, layerMask, counts);
}

std::optional<RayHit> Physics::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                          float maxDistance, int layerMask) {
  return world().sphereCast(origin, radius, direction, maxDistance, layerMask);
}

std::optional<RayHit> Physics::capsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                           const glm::vec3& direction, float maxDistance, int layerMask) {
  return world().capsuleCast(point1, point2, radius, direction, maxDistance, layerMask);
}

// A layer outside 0..31 makes this throw std::out_of_range, on top of the std::logic_error for a
// missing world.
void Physics::ignoreLayerCollision(int a, int b, bool ignore) { world().ignoreLayerCollision(a, b, ignore); }

// Unlike the setter, this answers false for a layer outside 0..31.
bool Physics::layerCollisionIgnored(int a, int b) { return world().layerCollisionIgnored(a, b); }

}  // namespace kb
