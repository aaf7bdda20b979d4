#pragma once
// PhysicsWorld: the simulation of one World, a FrameSystem and the World's PhysicsWorld service.
//
// Creating it installs it (World::setService and World::addSystem) and takes in the colliders,
// bodies and joints already enabled in the world; it must be destroyed before its World. Each
// physics step: settings changes and moved transforms go into the simulation, one fixed step
// runs, dynamic bodies write back their poses, then trigger and collision callbacks go to the
// behaviours of both sides (only those active and enabled). Queries see the last step plus every
// transform moved since. The layer switch acts on the layer of a body's object for every
// collider riding that body, and on a static collider's own layer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/frame_system.h"
#include "engine/physics/physics_debug_sink.h"
#include "engine/physics/ray_hit.h"

namespace kb {

class World;
class Collider;
class RigidBody;
class ConeTwistJoint;

class PhysicsWorld : public FrameSystem {
 public:
  static constexpr int kAllLayers = -1;
  // Trigger overlap and contact begin at this separation or less (metres).
  static constexpr float kContactSlop = 0.005f;
  // A scene's budget (docs/data-format.md): the largest level has about 1,500 colliders. Bodies
  // piled into one spot touch in pairs that grow with the square of their number (2,000 boxes took
  // 2.9 GB), so the pairs are capped too: past the cap no new pair is kept, and the step ends the
  // run with a data error.
  static constexpr std::size_t kMaxColliders = 20000;
  static constexpr int kMaxOverlappingPairs = 50000;

  explicit PhysicsWorld(World& world, int order = 0);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return *world_; }
  static PhysicsWorld* of(const World& world);

  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& g);

  // Layers 0..31; colliders of ignored layer pairs pass through each other and trigger nothing.
  // Throws std::out_of_range for a layer outside 0..31.
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool layerCollisionIgnored(int a, int b) const;

  // Casts against non-trigger colliders on the layers of `layerMask`; a hit at exactly
  // `maxDistance` counts. Directions need not be normalized; a zero direction hits nothing.
  std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                int layerMask = kAllLayers);
  std::optional<RayHit> linecast(const glm::vec3& from, const glm::vec3& to, int layerMask = kAllLayers);
  // The same casts, where `counts` also decides which colliders on those layers stop the ray: one
  // it turns down is passed through as if it were not there.
  using CastFilter = std::function<bool(const Collider&)>;
  std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                                const CastFilter& counts);
  std::optional<RayHit> linecast(const glm::vec3& from, const glm::vec3& to, int layerMask, const CastFilter& counts);
  // Colliders that the sphere already overlaps at the start are not hit.
  std::optional<RayHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                                   int layerMask = kAllLayers);
  // A capsule with end-cap centres `point1` and `point2`.
  std::optional<RayHit> capsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                    const glm::vec3& direction, float maxDistance, int layerMask = kAllLayers);

  // Wireframes of every simulated collider and joint.
  void debugDraw(PhysicsDebugSink& sink);

  // Steps run so far, and the game time of the last one (for interpolation).
  std::int64_t stepCount() const;
  double lastStepTime() const;

  void physicsStep(World& world, float dt) override;

  // Called by the components' hooks. A collider removed with `notify` off (a component torn down
  // with its world) ends its overlaps without calling any hook.
  void addCollider(Collider& c);
  void removeCollider(Collider& c, bool notify = true);
  void colliderChanged(Collider& c);
  void addBody(RigidBody& b);
  void removeBody(RigidBody& b);
  void bodyChanged(RigidBody& b);
  void addJoint(ConeTwistJoint& j);
  void removeJoint(ConeTwistJoint& j);

  struct Impl;

 private:
  World* world_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kb
