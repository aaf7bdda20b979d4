#pragma once
// ConeTwistJoint: ties this object's body to `connectedBody` (a ragdoll bone to its parent bone)
// at `anchor` (local to this object). The twist axis `axis` and the swing axis `swingAxis` are in
// this object's axes; the limits are in degrees: the twist about `axis` within ±twistLimit, the
// swing of `axis` within swing1Limit about `swingAxis` and swing2Limit about the third axis.
// The joint forms when both bodies are simulated, in the pose they have then; the two bodies do
// not collide with each other.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace kb {

class RigidBody;
template <class T>
class TypeBuilder;
namespace detail {
struct JointEntry;
}

class ConeTwistJoint : public Behaviour {
 public:
  ~ConeTwistJoint() override;

  RigidBody* connectedBody = nullptr;
  glm::vec3 anchor{0.0f};
  glm::vec3 axis{1, 0, 0};
  glm::vec3 swingAxis{0, 1, 0};
  float swing1Limit = 30.0f;
  float swing2Limit = 30.0f;
  float twistLimit = 20.0f;

  // True while the joint acts in the simulation.
  bool isFormed() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  static void describe(TypeBuilder<ConeTwistJoint>& t);

 private:
  friend class PhysicsWorld;
  detail::JointEntry* entry_ = nullptr;
};

}  // namespace kb
