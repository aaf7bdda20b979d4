/*
 * Ties a collider to the physics world: enabling adds it, disabling or destroying removes it, and
 * changes to its shape are passed on. Changes and removals are reported only while entry_ is set,
 * so an unregistered collider can be edited freely. It also derives a world-space box from the
 * shapes a subclass lists.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace kb {

Collider::~Collider() {
  // Reached with an entry only when the world is torn down without hooks: leave silently.
  if (!entry_) return;
  if (PhysicsWorld* pw = PhysicsWorld::of(world())) pw->removeCollider(*this, false);
}

void Collider::setTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  shapeChanged();
}

void Collider::setCenter(glm::vec3 c) {
  center_ = c;
  shapeChanged();
}

void Collider::shapeChanged() {
  if (!entry_) return;
  if (PhysicsWorld* pw = PhysicsWorld::of(world())) pw->colliderChanged(*this);
}

// Searches this object first, then its parents. An inactive body is skipped rather than ending the
// search; null means no active body was found.
RigidBody* Collider::attachedRigidBody() const {
  for (const SceneObject* o = &object(); o; o = o->parent())
    for (RigidBody* b : o->getComponents<RigidBody>())
      if (b->isActiveAndEnabled()) return b;
  return nullptr;
}

Bounds Collider::bounds() const {
  std::vector<ColliderShape> list;
  shapes(list);
  const Transform& t = transform();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const float maxScale = std::max({scale.x, scale.y, scale.z});
  // Starts inside out, so the first grow sets both corners. An empty list would leave it so, hence
  // the zero-size box returned at the end.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  auto grow = [&](const glm::vec3& p, float r) {
    lo = glm::min(lo, p - glm::vec3(r));
    hi = glm::max(hi, p + glm::vec3(r));
  };
  for (const ColliderShape& s : list) {
    const glm::vec3 c = s.center;
    switch (s.kind) {
      case ColliderShape::Kind::Box:
        for (int i = 0; i < 8; ++i) {
          // The bits of i choose the signs: i = 5 gives (1, -1, 1).
          glm::vec3 corner((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
          grow(t.transformPoint(c + s.rotation * (corner * s.halfExtents)), 0.0f);
        }
        break;
      case ColliderShape::Kind::Sphere:
        // The largest axis scale applies: radius 0.5 at scale (1, 3, 2) gives 1.5.
        grow(t.transformPoint(c), s.radius * maxScale);
        break;
      case ColliderShape::Kind::Capsule: {
        glm::vec3 axis(0.0f);
        axis[s.axis] = 1.0f;
        float r = s.radius;
        // Half the straight part: height 2 and radius 0.5 give 0.5, while height 0.6 gives 0, a
        // sphere.
        const float half = std::max(0.0f, s.height * 0.5f - r);
        // Only the two scales across the axis widen the radius; transformPoint already stretches
        // the length.
        float rs = 0.0f;
        for (int k = 0; k < 3; ++k)
          if (k != s.axis) rs = std::max(rs, scale[k]);
        grow(t.transformPoint(c + s.rotation * (axis * half)), r * rs);
        grow(t.transformPoint(c - s.rotation * (axis * half)), r * rs);
        break;
      }
    }
  }
  if (list.empty()) return Bounds{t.position(), glm::vec3(0.0f)};
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Collider::onEnable() {
  if (PhysicsWorld* pw = PhysicsWorld::of(world())) pw->addCollider(*this);
}

void Collider::onDisable() {
  if (!entry_) return;
  if (PhysicsWorld* pw = PhysicsWorld::of(world())) pw->removeCollider(*this);
}

void Collider::onDestroy() { onDisable(); }

void Collider::describe(TypeBuilder<Collider>& t) {
  t.property("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
      .property("pushes", &Collider::pushes, &Collider::setPushes)
      .property("center", &Collider::center, &Collider::setCenter);
}

}  // namespace kb
