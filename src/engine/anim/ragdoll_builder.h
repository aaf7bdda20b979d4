#pragma once
// RagdollBuilder: the physical side of a built skeleton. Every bone with a ragdoll mass and a
// shape gets a RigidBody, a collider made from its shape (on the bone's object, so on the rig's
// bone layer) and a ConeTwistJoint to the body of the nearest ancestor bone that has one. The
// parts start inert (kinematic bodies, trigger colliders) and follow the animated bones; whoever
// owns the character releases them when the ragdoll takes over.
//
// A cone-twist joint is symmetric about the pose in which it forms, while a bone's range is not
// (a knee bends one way). fitJoints() therefore sizes every joint, just before the bodies are
// released, to the room each bone has left in its range from the pose it is in then; the joint
// forms in that pose at the next physics step.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kb {

class Bone;
class Skeleton;

// Joint limits in degrees, as ConeTwistJoint takes them: swing1 about the bone's x axis, swing2
// about its z axis, twist about its y axis (the axis the bone's limb runs along).
struct RagdollJointLimits {
  float swing1 = 0.0f;
  float swing2 = 0.0f;
  float twist = 0.0f;
};

class RagdollBuilder {
 public:
  // Narrowest and widest limits a fitted joint gets: narrower joints jitter, wider cones swing
  // through themselves.
  static constexpr float kMinLimit = 5.0f;
  static constexpr float kMaxLimit = 90.0f;
  static constexpr float kAngularDrag = 0.5f;

  // Adds the parts to every bone of the built `skeleton` that has a mass above 0 and a shape;
  // bones that already carry a body (a copy of a built character) are left as they are.
  // Returns the number of bodies added.
  static int build(Skeleton& skeleton);
  // The limits of a joint forming with `bone` at `localRotation`: about each axis, the room left
  // before the nearer end of the bone's range (Euler degrees relative to its rest rotation,
  // applied z, x, y), clamped to [kMinLimit, kMaxLimit]. A pose outside the range gets kMinLimit.
  static RagdollJointLimits fitLimits(const Bone& bone, const glm::quat& localRotation);
  // Sizes every joint of the skeleton's bones with fitLimits for the bones' pose now.
  static void fitJoints(Skeleton& skeleton);
};

}  // namespace kb
