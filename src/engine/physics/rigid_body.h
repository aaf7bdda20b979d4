#pragma once
// RigidBody: makes its object, and every collider on it or below it without a body of its own,
// one simulated body.
//
// Dynamic bodies are moved by the simulation, which writes their pose back to the transform after
// each step; moving the transform (or setPosition/setRotation) teleports them, keeping velocity.
// Kinematic bodies follow their transform, push dynamic bodies out of the way and report no
// collisions with kinematic or static colliders. Drag: after each step's forces, velocity is
// multiplied by 1 / (1 + drag × step); angular drag does the same to angular velocity. Rotation
// and position constraints hold the world axes they name.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace kb {

template <class T>
class TypeBuilder;
class PhysicsWorld;
namespace detail {
struct BodyEntry;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class RigidBody : public Behaviour {
 public:
  ~RigidBody() override;

  float mass() const { return mass_; }
  void setMass(float kg);
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on);

  bool freezeRotationX() const { return freezeRot_[0]; }
  bool freezeRotationY() const { return freezeRot_[1]; }
  bool freezeRotationZ() const { return freezeRot_[2]; }
  void setFreezeRotationX(bool f);
  void setFreezeRotationY(bool f);
  void setFreezeRotationZ(bool f);
  void setFreezeRotation(bool all);  // all three axes
  bool freezePositionX() const { return freezePos_[0]; }
  bool freezePositionY() const { return freezePos_[1]; }
  bool freezePositionZ() const { return freezePos_[2]; }
  void setFreezePositionX(bool f);
  void setFreezePositionY(bool f);
  void setFreezePositionZ(bool f);

  // World-space linear velocity, m/s. A kinematic body reports the velocity of its last move.
  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 v);
  glm::vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(glm::vec3 w);

  // Pose of the body's object; setting it teleports the body.
  glm::vec3 position() const;
  void setPosition(glm::vec3 p);
  glm::quat rotation() const;
  void setRotation(glm::quat q);

  // Forces accumulate until the next step; impulses and velocity changes act at once.
  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
  void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // Pose for rendering between the last two steps, at the current frame time.
  bool interpolate() const { return interpolate_; }
  void setInterpolate(bool on) { interpolate_ = on; }

  // Continuous collision: a fast dynamic body is swept between steps so that it cannot pass into
  // a collider in one step (a falling ragdoll's limbs would land inside the ground and spring out).
  bool continuousCollision() const { return continuousCollision_; }
  void setContinuousCollision(bool on);
  glm::vec3 interpolatedPosition() const;
  glm::quat interpolatedRotation() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void describe(TypeBuilder<RigidBody>& t);

 private:
  friend class PhysicsWorld;
  void changed();  // settings changed: applied at the next step or query

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool interpolate_ = false;
  bool continuousCollision_ = false;
  bool freezeRot_[3] = {false, false, false};
  bool freezePos_[3] = {false, false, false};
  // Pending writes, applied when the body is (re)built or at the next step.
  glm::vec3 velocity_{0.0f}, angularVelocity_{0.0f};
  bool velocitySet_ = false, angularVelocitySet_ = false;
  glm::vec3 force_{0.0f}, torque_{0.0f};
  detail::BodyEntry* entry_ = nullptr;
};

}  // namespace kb
