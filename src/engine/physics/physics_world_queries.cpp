// PhysicsWorld: ray, line, sphere and capsule casts, and the debug wireframe.
#include <algorithm>
#include <cmath>

#include "engine/core/portable_math.h"
#include "engine/core/scene_object.h"
#include "engine/physics/detail/physics_impl.h"

namespace kb {

using detail::BodyEntry;
using detail::Proxy;
using detail::toBt;
using detail::toGlm;

namespace {

// Casts go this much past their end so that a surface at exactly the maximum distance counts.
constexpr float kEndSlack = 1e-3f;
// Upper limit on the length of a cast, so an infinite maxDistance still gives a finite end point.
constexpr float kLongest = 1e6f;

// The rotation that turns +y onto the unit vector `v`.
glm::quat fromUp(const glm::vec3& v) {
  // The cosine of the angle between +y and v, which holds only because v has length one.
  const float d = glm::dot(glm::vec3(0, 1, 0), v);
  // Near either pole the cross product below shrinks to zero and could not be normalized. Straight
  // up needs no turn; straight down takes a half turn about x.
  if (d > 0.99999f) return glm::quat(1, 0, 0, 0);
  if (d < -0.99999f) return kb::pmath::angleAxis(3.14159265f, glm::vec3(1, 0, 0));
  // For v = (1, 0, 0), d is 0 and the axis is (0, 0, -1): a quarter turn about it carries +y onto
  // +x.
  return kb::pmath::angleAxis(kb::pmath::acos(d), glm::normalize(glm::cross(glm::vec3(0, 1, 0), v)));
}

// The cast to unsigned turns kAllLayers (-1) into 32 set bits and keeps the shift from dragging in
// a sign. A mask of 5 admits layers 0 and 2. The layer must be within 0..31.
bool inMask(int layerMask, int layer) { return (static_cast<unsigned>(layerMask) >> layer) & 1u; }

// The collider a cast hit, if it counts for the mask: triggers never do; a body's parts by their
// own layers.
Collider* eligible(const btCollisionObject* obj, int childIndex, int mask) {
  auto* p = static_cast<const Proxy*>(obj->getUserPointer());
  if (!p || p->kind == Proxy::Kind::Trigger) return nullptr;
  if (p->kind == Proxy::Kind::Static) {
    Collider* c = p->collider ? p->collider->collider : nullptr;
    return c && inMask(mask, p->layer) ? c : nullptr;
  }
  const BodyEntry& b = *p->body;
  if (b.parts.empty()) return nullptr;
  // Only a compound shape has a meaningful child index; a body with a single shape uses its first
  // part. An index of -1 becomes a huge number here and is turned away by the range check.
  const std::size_t i = b.compound ? static_cast<std::size_t>(childIndex) : 0;
  if (i >= b.parts.size() || !b.parts[i].collider) return nullptr;
  Collider* c = b.parts[i].collider->collider;
  return c && inMask(mask, c->object().layer()) ? c : nullptr;
}

// Coarse test before any shape is examined, used in place of Bullet's own group and mask check.
// Bodies pass whatever the mask, because their parts may lie on different layers; eligible settles
// that once the part is known.
bool broadphaseEligible(const btBroadphaseProxy* proxy, int mask) {
  auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  auto* p = static_cast<const Proxy*>(obj->getUserPointer());
  if (!p || p->kind == Proxy::Kind::Trigger) return false;
  return p->kind == Proxy::Kind::Body || inMask(mask, p->layer);
}

// The collider a candidate hit counts as, when it is nearer than the closest so far and within the
// cast's reach; none otherwise.
Collider* nearerEligible(float fraction, float maxFraction, float closest, const btCollisionObject* obj,
                         const btCollisionWorld::LocalShapeInfo* shapeInfo, int mask) {
  // The first test drops hits that lie in the slack beyond the requested distance. The second
  // keeps the earlier of two equally near hits.
  if (fraction > maxFraction || fraction >= closest) return nullptr;
  return eligible(obj, shapeInfo ? shapeInfo->m_triangleIndex : -1, mask);
}

// Keeps the nearest accepted hit of one ray. The filter is held by pointer, so the caller's
// function must outlive the rayTest call.
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(int m, float limit, const PhysicsWorld::CastFilter* f) : mask(m), maxFraction(limit), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return broadphaseEligible(proxy, mask); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = nearerEligible(r.m_hitFraction, maxFraction, m_closestHitFraction, r.m_collisionObject,
                                 r.m_localShapeInfo, mask);
    // Returning the old fraction leaves the ray at its present length, so colliders behind a
    // rejected one can still be found. The filter is asked last, about candidates nearer than the
    // best so far, and may therefore see colliders that do not end up as the result.
    if (!c || (filter && *filter && !(*filter)(*c))) return m_closestHitFraction;
    hit = c;
    // Shortens the ray for the rest of the test, so farther candidates are dropped.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // Bullet says whether the normal is already in world space; if not, the object's rotation
    // brings it there.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }
  int mask;
  float maxFraction;
  const PhysicsWorld::CastFilter* filter;
  Collider* hit = nullptr;
  btVector3 normal{0, 0, 0};
};

// The counterpart of RayCallback for a moving shape. It also records the contact point, which for
// a thick shape does not lie on the path of its centre.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(int m, float limit) : mask(m), maxFraction(limit) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return broadphaseEligible(proxy, mask); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // A start inside a collider is no hit.
    if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
    Collider* c = nearerEligible(r.m_hitFraction, maxFraction, m_closestHitFraction, r.m_hitCollisionObject,
                                 r.m_localShapeInfo, mask);
    if (!c) return m_closestHitFraction;
    hit = c;
    m_closestHitFraction = r.m_hitFraction;
    // Despite its name, Bullet reports this point in world space, so unlike the normal it needs no
    // conversion.
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return m_closestHitFraction;
  }
  int mask;
  float maxFraction;
  Collider* hit = nullptr;
  btVector3 point{0, 0, 0}, normal{0, 0, 0};
};

RayHit makeHit(Collider* c, const glm::vec3& point, const glm::vec3& normal, float distance) {
  RayHit h;
  h.point = point;
  const float len = glm::length(normal);
  // A zero normal is passed on as it is, to avoid dividing by zero.
  h.normal = len > 0.0f ? normal / len : normal;
  h.distance = distance;
  h.collider = c;
  h.rigidBody = c->attachedRigidBody();
  // The object of the collider itself, even when it rides a body; Collision::object, by contrast,
  // prefers the body's object.
  h.object = &c->object();
  h.transform = &c->transform();
  return h;
}

// Passes Bullet's debug lines on to the sink. Wireframes arrive through drawLine, the one drawing
// call that is forwarded; the empty overrides are there because the base class demands them.
class SinkAdapter : public btIDebugDraw {
 public:
  explicit SinkAdapter(PhysicsDebugSink& s) : sink_(s) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override {
    sink_.drawLine(toGlm(from), toGlm(to), toGlm(colour));
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { mode_ = mode; }
  int getDebugMode() const override { return mode_; }

 private:
  PhysicsDebugSink& sink_;
  // Bullet asks for this mode to decide what to draw: shapes, joints and joint limits.
  int mode_ = DBG_DrawWireframe | DBG_DrawConstraints | DBG_DrawConstraintLimits;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask) {
  // An empty filter is recognised in RayCallback and turns nothing down.
  return raycast(origin, direction, maxDistance, layerMask, CastFilter{});
}

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, const CastFilter& counts) {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is refused too. A distance of 0 is allowed and
  // tests only the origin.
  if (!(len > 0.0f) || !(maxDistance >= 0.0f)) return std::nullopt;
  // Brings transforms moved since the last step into the simulation before it is asked.
  impl_->syncIfMoved();
  const glm::vec3 dir = direction / len;
  // For a maxDistance of 10 the ray is 10.001 long and the limit is about 0.9999 of it. A surface
  // at 10 is therefore reached, while one at 10.0005, at about 0.99995, is rejected.
  const float reach = std::min(maxDistance, kLongest) + kEndSlack;
  const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
  RayCallback cb(layerMask, std::min(maxDistance, kLongest) / reach, &counts);
  impl_->dynamics->rayTest(from, to, cb);
  if (!cb.hit) return std::nullopt;
  // The fraction refers to the lengthened ray, so it is multiplied by reach and not by
  // maxDistance.
  const float d = cb.m_closestHitFraction * reach;
  return makeHit(cb.hit, origin + dir * d, toGlm(cb.normal), d);
}

std::optional<RayHit> PhysicsWorld::linecast(const glm::vec3& from, const glm::vec3& to, int layerMask) {
  // Equal end points give a zero direction, which raycast answers with no hit.
  return raycast(from, to - from, glm::length(to - from), layerMask);
}

std::optional<RayHit> PhysicsWorld::linecast(const glm::vec3& from, const glm::vec3& to, int layerMask,
                                             const CastFilter& counts) {
  return raycast(from, to - from, glm::length(to - from), layerMask, counts);
}

std::optional<RayHit> PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, int layerMask) {
  // Equal end points make capsuleCast choose its sphere shape.
  return capsuleCast(origin, origin, radius, direction, maxDistance, layerMask);
}

std::optional<RayHit> PhysicsWorld::capsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                                const glm::vec3& direction, float maxDistance, int layerMask) {
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance >= 0.0f)) return std::nullopt;
  // Without a positive radius there is no shape to sweep, so a ray from the middle of the axis
  // stands in.
  if (!(radius > 0.0f)) return raycast((point1 + point2) * 0.5f, direction, maxDistance, layerMask);
  impl_->syncIfMoved();
  const glm::vec3 dir = direction / len;
  const glm::vec3 axis = point2 - point1;
  const float axisLen = glm::length(axis);
  std::unique_ptr<btConvexShape> shape;
  glm::quat rot(1, 0, 0, 0);
  // With the end points this close the axis has no usable direction, and dividing by its length
  // would be unsound.
  if (axisLen < 1e-5f) {
    shape = std::make_unique<btSphereShape>(radius);
  } else {
    // Bullet's capsule lies along y, and its height is the distance between the cap centres:
    // points 2 apart with radius 0.5 give a height of 2 and a total length of 3. fromUp then turns
    // it onto the real axis.
    shape = std::make_unique<btCapsuleShape>(radius, axisLen);
    rot = fromUp(axis / axisLen);
  }
  const float reach = std::min(maxDistance, kLongest) + kEndSlack;
  const glm::vec3 centre = (point1 + point2) * 0.5f;
  // The shape is centred on its own origin, hence the midpoint. The same rotation at both ends
  // makes the sweep a pure translation.
  const btTransform from = toBt(centre, rot), to = toBt(centre + dir * reach, rot);
  SweepCallback cb(layerMask, std::min(maxDistance, kLongest) / reach);
  impl_->dynamics->convexSweepTest(shape.get(), from, to, cb);
  if (!cb.hit) return std::nullopt;
  // The distance is how far the shape travelled, not how far away the point is: a sphere of radius
  // 0.5 moving straight at a wall 3 away reports 2.5, with the point on the wall.
  return makeHit(cb.hit, toGlm(cb.point), toGlm(cb.normal), cb.m_closestHitFraction * reach);
}

void PhysicsWorld::debugDraw(PhysicsDebugSink& sink) {
  impl_->syncIfMoved();
  SinkAdapter adapter(sink);
  impl_->dynamics->setDebugDrawer(&adapter);
  impl_->dynamics->debugDrawWorld();
  // The adapter lives only in this call, so the world must not keep a pointer to it.
  impl_->dynamics->setDebugDrawer(nullptr);
}

}  // namespace kb
