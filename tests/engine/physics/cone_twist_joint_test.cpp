// The ragdoll joint holds a bone to its parent within its limits.
#include "engine/physics/physics_fixture.h"

namespace kbtest {
namespace {

// The parent is kinematic, so it stays put while gravity pulls on the arm. A second, unjoined limb
// acts as the control: it shows that the joint holds the arm up, not a lack of gravity.
TEST_F(PhysicsTest, ConeTwistJointHoldsTheBoneWithinItsSwingLimit) {
  kb::SceneObject* parent = object("spine", {0, 5, 0}, nullptr, 8);
  body(parent).setKinematic(true);
  parent->addComponent<kb::SphereCollider>().setRadius(0.1f);
  auto limb = [&](const char* name, float z, bool joined) {
    kb::SceneObject* o = object(name, {1, 5, z}, nullptr, 8);
    body(o);
    o->addComponent<kb::SphereCollider>().setRadius(0.1f);
    if (joined) {
      auto& j = o->addComponent<kb::ConeTwistJoint>();
      j.connectedBody = parent->getComponent<kb::RigidBody>();
      // The arm spawns at (1, 5, 0), so an anchor one unit back along its x lands on the parent's
      // centre at (0, 5, 0).
      j.anchor = {-1, 0, 0};
      j.axis = {1, 0, 0};
      j.swing1Limit = j.swing2Limit = 30.0f;
      j.twistLimit = 10.0f;
    }
    return o;
  };
  kb::SceneObject* arm = limb("arm", 0, true);
  kb::SceneObject* loose = limb("loose", 3, false);
  step(100);
  EXPECT_TRUE(arm->getComponent<kb::ConeTwistJoint>()->isFormed());
  const glm::vec3 p = arm->transform().position();
  EXPECT_NEAR(glm::distance(p, glm::vec3(0, 5, 0)), 1.0f, 0.05f) << "held at the anchor";
  // At 30 degrees an arm of length 1 drops by sin 30 = 0.5, to y 4.5. The bounds 4.4 and 4.7
  // bracket that.
  EXPECT_GT(p.y, 5.0f - 0.6f) << "swung down no further than about 30 degrees (and a little give)";
  EXPECT_LT(p.y, 5.0f - 0.3f) << "but it did swing";
  EXPECT_LT(loose->transform().position().y, 0.0f);
  // Disabling the joint lets the arm fall.
  arm->getComponent<kb::ConeTwistJoint>()->setEnabled(false);
  // Fifty steps of 0.02 s are one second, a free fall of about 4.9, enough to go from y 4.5 to
  // below 0.
  step(50);
  EXPECT_LT(arm->transform().position().y, 0.0f);
}

}  // namespace
}  // namespace kbtest
