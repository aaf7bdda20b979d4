/*
 * Ties the joint's life to the physics world: enabling adds it, and disabling, destroying or
 * destruction removes it. The entry pointer shows whether it is registered, so repeated removal
 * calls stop early.
 */
#include "engine/physics/cone_twist_joint.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/physics_world.h"

namespace kb {

ConeTwistJoint::~ConeTwistJoint() {
  // Covers destruction while still registered.
  if (entry_) onDestroy();
}

// A registered joint can still lack a constraint, so both are tested.
bool ConeTwistJoint::isFormed() const { return entry_ && entry_->constraint != nullptr; }

void ConeTwistJoint::onEnable() {
  // Without a physics world the joint stays unregistered.
  if (PhysicsWorld* pw = PhysicsWorld::of(world())) pw->addJoint(*this);
}

void ConeTwistJoint::onDisable() {
  if (!entry_) return;
  if (PhysicsWorld* pw = PhysicsWorld::of(world())) pw->removeJoint(*this);
}

void ConeTwistJoint::onDestroy() { onDisable(); }

void ConeTwistJoint::describe(TypeBuilder<ConeTwistJoint>& t) {
  t.field("connectedBody", &ConeTwistJoint::connectedBody)
      .field("anchor", &ConeTwistJoint::anchor)
      .field("axis", &ConeTwistJoint::axis)
      .field("swingAxis", &ConeTwistJoint::swingAxis)
      .field("swing1Limit", &ConeTwistJoint::swing1Limit)
      .field("swing2Limit", &ConeTwistJoint::swing2Limit)
      .field("twistLimit", &ConeTwistJoint::twistLimit);
}

}  // namespace kb
