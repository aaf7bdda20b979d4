/*
 * Checks the transforms of a world's objects: Euler angles, local against world positions,
 * parenting, moves, turns, look-at and change stamps. The tests use a fixture that gives each of
 * them a new world with one object parented to another. Together they pin the conventions: angles
 * are in degrees, forward is +z at rest, a yaw of 90 turns it to +x, and positive pitch looks
 * down. Values that pass through rotations are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/core.h"

using namespace kb;

namespace {

::testing::AssertionResult near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  // The tolerance applies to each component on its own, not to the distance between the points.
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

struct Transforms : ::testing::Test {
  // Members are built in the order they are declared, so the world has to come before the objects
  // it spawns, and the parent before the child.
  World world;
  SceneObject* parent = world.spawn("parent");
  SceneObject* child = world.spawn("child", parent);
};

TEST_F(Transforms, YawTurnsForwardTowardsRight) {
  parent->transform().setEulerAngles({0, 90, 0});
  EXPECT_TRUE(near(parent->transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(near(parent->transform().right(), {0, 0, -1}));
  parent->transform().setEulerAngles({30, 0, 0});
  EXPECT_LT(parent->transform().forward().y, 0.0f) << "positive pitch looks down";
}

TEST_F(Transforms, EulerRoundTrip) {
  const glm::vec3 cases[] = {{10, 20, 30}, {350, 170, 5}, {0, 270, 0}, {45, 0, 300}};
  for (const glm::vec3& e : cases) {
    glm::vec3 back = quatToEuler(eulerToQuat(e));
    // The forward direction alone can't show a wrong roll, so the next check compares the angles
    // too. They must come back in the 0 to 360 range: a pitch of 350 may not return as -10.
    EXPECT_TRUE(near(eulerToQuat(back) * glm::vec3(0, 0, 1), eulerToQuat(e) * glm::vec3(0, 0, 1)));
    EXPECT_TRUE(near(back, e, 1e-2f));
  }
}

TEST_F(Transforms, ChildFollowsParentAndConvertsPoints) {
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setEulerAngles({0, 90, 0});
  child->transform().setLocalPosition({0, 0, 2});
  // The parent's yaw of 90 turns the local (0, 0, 2) into (2, 0, 0), and adding its position (10,
  // 0, 0) gives (12, 0, 0).
  EXPECT_TRUE(near(child->transform().position(), {12, 0, 0}));
  EXPECT_TRUE(near(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 2}));
  child->transform().setPosition({10, 5, 0});
  // The world offset from the parent is (0, 5, 0). It lies along the yaw axis, so the parent's
  // turn leaves it unchanged.
  EXPECT_TRUE(near(child->transform().localPosition(), {0, 5, 0}));
}

TEST_F(Transforms, ReparentKeepsWorldPose) {
  parent->transform().setPosition({1, 2, 3});
  SceneObject* other = world.spawn("other");
  other->transform().setPosition({-5, 0, 0});
  other->transform().setEulerAngles({0, 45, 0});
  glm::vec3 before = child->transform().position();
  child->transform().setParent(&other->transform());
  EXPECT_TRUE(near(child->transform().position(), before));
  EXPECT_EQ(other->transform().childCount(), 1);
  EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(Transforms, TranslateInOwnOrOtherAxes) {
  parent->transform().setEulerAngles({0, 90, 0});
  parent->transform().translate({0, 0, 1});
  EXPECT_TRUE(near(parent->transform().position(), {1, 0, 0}));
  parent->transform().translate({0, 0, 1}, Space::World);
  EXPECT_TRUE(near(parent->transform().position(), {1, 0, 1}));
  SceneObject* cam = world.spawn("cam");
  cam->transform().setEulerAngles({0, 180, 0});
  // The camera's yaw of 180 turns (0, 0, 1) into (0, 0, -1), which takes z from 1 back to 0.
  parent->transform().translate({0, 0, 1}, cam->transform());
  EXPECT_TRUE(near(parent->transform().position(), {1, 0, 0}));
}

TEST_F(Transforms, LookAtFacesTarget) {
  parent->transform().setPosition({0, 0, 0});
  parent->transform().lookAt(glm::vec3(3, 0, 3));
  EXPECT_TRUE(near(parent->transform().forward(), glm::normalize(glm::vec3(1, 0, 1))));
  EXPECT_NEAR(parent->transform().eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(Transforms, ChangeStampMovesWithAncestors) {
  auto before = child->transform().changeStamp();
  parent->transform().setPosition({0, 1, 0});
  // Only the parent was written, yet the child's stamp must grow, so that a holder of an old stamp
  // notices a move made higher up.
  EXPECT_GT(child->transform().changeStamp(), before);
}

TEST_F(Transforms, RotateAboutOwnAndWorldAxes) {
  parent->transform().setEulerAngles({0, 90, 0});
  parent->transform().rotate({90, 0, 0}, Space::Self);  // pitch about own right axis
  EXPECT_TRUE(near(parent->transform().forward(), {0, -1, 0}));
  parent->transform().setEulerAngles({0, 90, 0});
  parent->transform().rotate({90, 0, 0}, Space::World);  // about world x
  // Forward already lies along world x, so a turn about that axis can't move it.
  EXPECT_TRUE(near(parent->transform().forward(), {1, 0, 0}));
}

}  // namespace
