#pragma once
// Internal to engine/physics: the Bullet side of PhysicsWorld. Not for game code.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace kb::detail {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) { return btTransform(toBt(q), toBt(p)); }

struct BodyEntry;
struct ColliderEntry;

// What a Bullet collision object stands for; its user pointer.
struct Proxy {
  enum class Kind { Body, Static, Trigger } kind = Kind::Static;
  BodyEntry* body = nullptr;          // Body, or the body a trigger rides
  ColliderEntry* collider = nullptr;  // Static and Trigger
  int layer = 0;
};

// One primitive of a body's shape: which collider it comes from.
struct Part {
  ColliderEntry* collider = nullptr;
  int shape = 0;
};

// A pose offset with the scale of the collider's object baked into it.
struct Offset {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
};

struct ColliderEntry {
  Collider* collider = nullptr;
  BodyEntry* owner = nullptr;  // the body it rides, or null
  // Standalone object (static collider or trigger); null while riding a body as a solid part.
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  Offset offset;  // shape pose relative to the transform, for a single-shape standalone object
  Proxy proxy;
  std::uint64_t stamp = ~0ull;
  std::uint64_t order = 0;  // registration order: contacts and overlaps are reported in it
  glm::vec3 scale{1.0f};
  int layer = 0;
  bool trigger = false;
  bool dirty = true;        // settings changed: rebuild
  bool ownerCheck = false;  // a body came: find out whether this collider now rides it
};

struct BodyEntry {
  RigidBody* body = nullptr;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::vector<Part> parts;                // by compound child index (one entry for a direct shape)
  std::vector<std::uint64_t> partStamps;  // transform stamps of parts on other objects
  std::vector<ColliderEntry*> members;    // solid colliders riding this body
  bool compound = false;
  Offset offset;  // centre of mass relative to the transform (direct shape only)
  Proxy proxy;
  std::uint64_t stamp = ~0ull;
  std::uint64_t order = 0;  // registration order: contacts and overlaps are reported in it
  glm::vec3 scale{1.0f};
  int depth = 0;
  int layer = 0;
  bool dirty = true;
  bool inWorld = false;
  bool kinematicInSim = false;
  glm::vec3 prevPos{0.0f}, curPos{0.0f};
  glm::quat prevRot{1, 0, 0, 0}, curRot{1, 0, 0, 0};
};

struct JointEntry {
  ConeTwistJoint* joint = nullptr;
  std::unique_ptr<btConeTwistConstraint> constraint;
  BodyEntry* a = nullptr;
  BodyEntry* b = nullptr;
};

// The collider behind a contact point's shape index on one side of a manifold (a compound body's
// child index names its part), or null.
inline Collider* colliderAt(const Proxy& p, int index) {
  if (p.kind != Proxy::Kind::Body) return p.collider ? p.collider->collider : nullptr;
  const BodyEntry& b = *p.body;
  if (b.parts.empty()) return nullptr;
  const std::size_t i = b.compound ? static_cast<std::size_t>(index) : 0;
  if (i >= b.parts.size() || !b.parts[i].collider) return nullptr;
  return b.parts[i].collider->collider;
}

// A pair of touching or overlapping colliders, as of the last step.
struct TriggerPair {
  Collider* a = nullptr;  // registered before b
  Collider* b = nullptr;
  std::uint64_t aOrder = 0, bOrder = 0;
  bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
};

struct TriggerEvent {
  enum class Kind { Enter, Stay, Exit } kind = Kind::Enter;
  Collider* a = nullptr;
  Collider* b = nullptr;
  SceneObject* aBody = nullptr;  // object of the body each side rides, if any
  SceneObject* bBody = nullptr;
};

struct CollisionEvent {
  bool stay = false;  // the pair touched at the last step too
  std::vector<SceneObject*> recipients;
  Collision collision;
};

}  // namespace kb::detail

namespace kb {

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  std::unique_ptr<btOverlapFilterCallback> filter;

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  std::array<std::uint32_t, 32> layerMatrix{};  // bit b of row a: layers a and b collide
  std::vector<std::unique_ptr<detail::ColliderEntry>> colliders;
  std::vector<std::unique_ptr<detail::BodyEntry>> bodies;
  std::vector<std::unique_ptr<detail::JointEntry>> joints;
  bool structureDirty = true;
  bool bodiesSorted = false;

  std::vector<detail::TriggerPair> triggerPairs;  // overlapping now
  // Object pairs in contact, as registration orders (never addresses, which differ from run to run
  // and build to build, so hooks would be called in another order).
  std::vector<std::pair<std::uint64_t, std::uint64_t>> touching;
  std::uint64_t registered = 0;
  std::vector<detail::TriggerEvent> pendingEvents;
  std::size_t nextEvent = 0;
  std::vector<detail::CollisionEvent> pendingCollisions;
  bool dispatching = false;

  std::int64_t steps = 0;
  double lastStepTime = 0.0;
  float lastDt = 0.02f;

  // Transform change detection: a private transform whose stamp reads the global counter.
  SceneObject probe{"physics-probe", nullptr};
  std::uint64_t syncedStamp = 0;

  std::uint64_t touchProbe();
  bool layersCollide(int a, int b) const { return (layerMatrix[a] >> b) & 1u; }

  // physics_world.cpp
  void sync();
  void syncIfMoved();
  void rebuildStructure();
  void buildStandalone(detail::ColliderEntry& e);
  void destroyStandalone(detail::ColliderEntry& e);
  void buildBody(detail::BodyEntry& b);
  void removeBodyFromSim(detail::BodyEntry& b);
  void applyBodySettings(detail::BodyEntry& b);
  void pushTransforms();
  void writeBack();
  void refreshPairs(btCollisionObject* obj);
  detail::BodyEntry* findOwner(const Collider& c) const;
  void formJoints();
  void dropJoints(detail::BodyEntry* b);

  // physics_world_contacts.cpp
  void collectContacts();
  void dispatchEvents();
  void colliderLeaving(Collider& c, bool notify);
  detail::TriggerEvent makeEvent(detail::TriggerEvent::Kind k, Collider* a, Collider* b) const;
};

}  // namespace kb
