/*
 * Holds a body's settings and pending motion and links them to the PhysicsWorld of its world.
 * Enabling adds the body there; disabling, destroying or deleting it takes it out again, and a
 * null entry_ means there is nothing to notify or remove. Velocity writes and forces are only
 * collected in fields here, while velocity reads prefer a pending write to the simulated value.
 * The pose lives in the transform, except that rendering may blend the poses of two steps.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/core/portable_math.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/physics_world.h"

namespace kb {

// A body still registered here must leave the physics world before its memory goes. Virtual calls
// in a destructor resolve to this class's own onDestroy and onDisable.
RigidBody::~RigidBody() {
  if (entry_) onDestroy();
}

// Without an entry the fields alone carry the setting, so there is nobody to tell.
void RigidBody::changed() {
  if (!entry_) return;
  if (PhysicsWorld* pw = PhysicsWorld::of(world())) pw->bodyChanged(*this);
}

void RigidBody::setMass(float kg) {
  // The floor keeps the divisions by mass_ in the impulse cases finite: setMass(0) stores 0.0001.
  mass_ = std::max(kg, 1e-4f);
  changed();
}
// Negative drag becomes 0, since it would speed the body up. Neither drag setter calls changed(),
// unlike the mass setter.
void RigidBody::setDrag(float d) { drag_ = std::max(d, 0.0f); }
void RigidBody::setAngularDrag(float d) { angularDrag_ = std::max(d, 0.0f); }
void RigidBody::setUseGravity(bool on) {
  // Setting the same value again does not notify the physics world.
  if (useGravity_ == on) return;
  useGravity_ = on;
  changed();
}
void RigidBody::setKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  changed();
}
void RigidBody::setContinuousCollision(bool on) {
  if (continuousCollision_ == on) return;
  continuousCollision_ = on;
  changed();
}
void RigidBody::setFreezeRotationX(bool f) {
  freezeRot_[0] = f;
  changed();
}
void RigidBody::setFreezeRotationY(bool f) {
  freezeRot_[1] = f;
  changed();
}
void RigidBody::setFreezeRotationZ(bool f) {
  freezeRot_[2] = f;
  changed();
}
void RigidBody::setFreezeRotation(bool all) {
  // All three axes change under a single notification.
  freezeRot_[0] = freezeRot_[1] = freezeRot_[2] = all;
  changed();
}
void RigidBody::setFreezePositionX(bool f) {
  freezePos_[0] = f;
  changed();
}
void RigidBody::setFreezePositionY(bool f) {
  freezePos_[1] = f;
  changed();
}
void RigidBody::setFreezePositionZ(bool f) {
  freezePos_[2] = f;
  changed();
}

glm::vec3 RigidBody::velocity() const {
  // A pending write wins over the simulated value, so code that sets a velocity reads it back
  // before the next step.
  if (velocitySet_ || !entry_ || !entry_->inWorld) return velocity_;
  return detail::toGlm(entry_->rb->getLinearVelocity());
}

void RigidBody::setVelocity(glm::vec3 v) {
  // Touches only the fields; the flag tells a pending zero velocity from no write at all.
  velocity_ = v;
  velocitySet_ = true;
}

glm::vec3 RigidBody::angularVelocity() const {
  if (angularVelocitySet_ || !entry_ || !entry_->inWorld) return angularVelocity_;
  return detail::toGlm(entry_->rb->getAngularVelocity());
}

void RigidBody::setAngularVelocity(glm::vec3 w) {
  angularVelocity_ = w;
  angularVelocitySet_ = true;
}

glm::vec3 RigidBody::position() const { return transform().position(); }
void RigidBody::setPosition(glm::vec3 p) { transform().setPosition(p); }
glm::quat RigidBody::rotation() const { return transform().rotation(); }
void RigidBody::setRotation(glm::quat q) { transform().setRotation(q); }

void RigidBody::addForce(const glm::vec3& f, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      force_ += f;
      break;
    case ForceMode::Acceleration:
      // Scaled by the mass at the time of the call: acceleration 3 on mass 2 adds force 6.
      force_ += f * mass_;
      break;
    case ForceMode::Impulse:
      // Building on velocity() lets impulses add up between steps: from rest with mass 2, two
      // impulses of 4 give 2, then 4.
      setVelocity(velocity() + f / mass_);
      break;
    case ForceMode::VelocityChange:
      setVelocity(velocity() + f);
      break;
  }
}

void RigidBody::addRelativeForce(const glm::vec3& localForce, ForceMode mode) {
  // Turned to world space once, now; an accumulated force does not follow later rotation of the
  // object.
  addForce(transform().rotation() * localForce, mode);
}

void RigidBody::addTorque(const glm::vec3& t, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      torque_ += t;
      break;
    case ForceMode::Acceleration:
      torque_ += t * mass_;
      break;
    case ForceMode::Impulse: {
      glm::vec3 dw = t / mass_;
      // In the world, the inverse inertia tensor turns the angular impulse into a change of
      // angular velocity, which depends on the body's shape and orientation. Otherwise the
      // division by mass above stands.
      if (entry_ && entry_->inWorld) dw = detail::toGlm(entry_->rb->getInvInertiaTensorWorld() * detail::toBt(t));
      setAngularVelocity(angularVelocity() + dw);
      break;
    }
    case ForceMode::VelocityChange:
      setAngularVelocity(angularVelocity() + t);
      break;
  }
}

glm::vec3 RigidBody::interpolatedPosition() const {
  if (!interpolate_ || !entry_) return transform().position();
  PhysicsWorld* pw = PhysicsWorld::of(world());
  // Before two steps have run there is no pair of poses to blend.
  if (!pw || pw->stepCount() < 2) return transform().position();
  // The fraction of a step passed since the last one: with steps of 0.02 s, 0.005 s after it gives
  // 0.25, a quarter of the way from prevPos to curPos. The clamp prevents extrapolation when a
  // frame runs late.
  const float a =
      std::clamp(static_cast<float>((world().time() - pw->lastStepTime()) / world().fixedDeltaTime()), 0.0f, 1.0f);
  return glm::mix(entry_->prevPos, entry_->curPos, a);
}

glm::quat RigidBody::interpolatedRotation() const {
  if (!interpolate_ || !entry_) return transform().rotation();
  PhysicsWorld* pw = PhysicsWorld::of(world());
  if (!pw || pw->stepCount() < 2) return transform().rotation();
  const float a =
      std::clamp(static_cast<float>((world().time() - pw->lastStepTime()) / world().fixedDeltaTime()), 0.0f, 1.0f);
  // The same fraction as for position, applied along the arc between the two rotations.
  return kb::pmath::slerp(entry_->prevRot, entry_->curRot, a);
}

void RigidBody::onEnable() {
  if (PhysicsWorld* pw = PhysicsWorld::of(world())) pw->addBody(*this);
}

void RigidBody::onDisable() {
  if (!entry_) return;
  if (PhysicsWorld* pw = PhysicsWorld::of(world())) pw->removeBody(*this);
}

void RigidBody::onDestroy() { onDisable(); }

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  // Properties write through the setters, so the clamps and notifications above apply to them too.
  t.property("mass", &RigidBody::mass, &RigidBody::setMass)
      .property("drag", &RigidBody::drag, &RigidBody::setDrag)
      .property("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag)
      .property("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity)
      .property("isKinematic", &RigidBody::isKinematic, &RigidBody::setKinematic)
      .property("interpolate", &RigidBody::interpolate, &RigidBody::setInterpolate)
      .property("continuousCollision", &RigidBody::continuousCollision, &RigidBody::setContinuousCollision)
      .property("freezeRotationX", &RigidBody::freezeRotationX, &RigidBody::setFreezeRotationX)
      .property("freezeRotationY", &RigidBody::freezeRotationY, &RigidBody::setFreezeRotationY)
      .property("freezeRotationZ", &RigidBody::freezeRotationZ, &RigidBody::setFreezeRotationZ)
      .property("freezePositionX", &RigidBody::freezePositionX, &RigidBody::setFreezePositionX)
      .property("freezePositionY", &RigidBody::freezePositionY, &RigidBody::setFreezePositionY)
      .property("freezePositionZ", &RigidBody::freezePositionZ, &RigidBody::setFreezePositionZ);
}

}  // namespace kb
