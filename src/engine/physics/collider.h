#pragma once
// Collider: the base of every collision shape component.
//
// A collider rides the nearest enabled RigidBody on its object or above it in the hierarchy and
// then reports as part of that body; with no body above it, it is static geometry that follows its
// transform when moved. The Behaviour's enabled flag is the collider's: a disabled collider (or
// one on an inactive object) is not in the simulation, and leaving it fires onTriggerExit on
// every trigger it was in. Settings changed through the setters take effect at the next physics
// step or query.
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/bounds.h"
#include "engine/physics/collider_shape.h"

namespace kb {

class RigidBody;
class PhysicsWorld;
template <class T>
class TypeBuilder;
namespace detail {
struct ColliderEntry;
}

class Collider : public Behaviour {
 public:
  ~Collider() override;

  // A trigger reports overlaps (onTriggerEnter/Stay/Exit) instead of colliding, and casts ignore it.
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool on);
  // A collider that does not push still touches and is reported (onCollisionEnter/Stay), but the
  // simulation never pushes the two apart: a strike box that reaches into a body. Default true.
  bool pushes() const { return pushes_; }
  void setPushes(bool on) { pushes_ = on; }
  glm::vec3 center() const { return center_; }
  void setCenter(glm::vec3 c);

  // World-space box around the collider, from its transform and settings (valid without physics).
  Bounds bounds() const;
  // The body this collider rides, or null for static geometry.
  RigidBody* attachedRigidBody() const;
  // The primitives of this collider in local space, before scale.
  virtual void shapes(std::vector<ColliderShape>& out) const = 0;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void describe(TypeBuilder<Collider>& t);

 protected:
  // Settings of the shape changed: the physics world rebuilds it before the next step or query.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  bool pushes_ = true;
  glm::vec3 center_{0.0f};
  detail::ColliderEntry* entry_ = nullptr;  // set while the physics world simulates it
};

}  // namespace kb
