/*
 * Drives a Minimap through world frames and checks the pose of its rig and the active state of its
 * camera object. follow() and setVisible() act immediately, whereas changes to the target's pose
 * or to plain fields are picked up during the next frame. A last test checks the type registration
 * used for loading from data.
 */
#include "engine/ui/minimap/minimap.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/core.h"
#include "engine/ui/minimap/minimap_types.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void expectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class MinimapTest : public ::testing::Test {
 protected:
  kb::World world;
  kb::SceneObject* hero = world.spawn("Ninja");
  kb::SceneObject* rig = world.spawn("Minimap");
  kb::SceneObject* camera = world.spawn("Map Camera", rig);
  kb::Minimap& map = rig->addComponent<kb::Minimap>();
};

TEST_F(MinimapTest, FollowsTheTargetFromAboveLookingDownWithNorthUp) {
  map.height = 30.0f;
  hero->transform().setPosition({4, 1, -7});
  hero->transform().setEulerAngles({0, 90, 0});
  map.follow(hero->transform());
  // follow() already places the rig, before any frame has run: the target's y of 1 plus the height
  // of 30 gives 31.
  expectNear(rig->transform().position(), {4, 31, -7});
  world.frame(kFrame);
  hero->transform().setPosition({10, 2, 5});
  world.frame(kFrame);
  expectNear(rig->transform().position(), {10, 32, 5});
  expectNear(rig->transform().forward(), {0, -1, 0});
  expectNear(rig->transform().up(), {0, 0, 1});  // the hero's turn does not turn the map
}

TEST_F(MinimapTest, TurnsWithTheTargetsYawOnlyWhenAsked) {
  map.rotateWithTarget = true;
  map.follow(hero->transform());
  hero->transform().setEulerAngles({20, 90, 0});  // pitched and turned to +x
  world.frame(kFrame);
  expectNear(rig->transform().forward(), {0, -1, 0});
  // The map looks straight down, so its up vector carries the heading. A yaw of 90 degrees makes
  // it +x, and the target's pitch of 20 must not tilt the view.
  expectNear(rig->transform().up(), {1, 0, 0});
}

TEST_F(MinimapTest, WithoutATargetTheMapStaysWhereItIs) {
  rig->transform().setPosition({1, 2, 3});
  world.frame(kFrame);
  expectNear(rig->transform().position(), {1, 2, 3});
}

TEST_F(MinimapTest, VisibleSwitchesTheMapCameraAtOnceAndFromData) {
  map.mapCamera = camera;
  world.frame(kFrame);
  EXPECT_TRUE(camera->activeSelf());
  map.setVisible(false);
  EXPECT_FALSE(camera->activeSelf());
  map.setVisible(true);
  EXPECT_TRUE(camera->activeSelf());
  map.visible = false;  // set as a plain field: applied in the next late update
  world.frame(kFrame);
  EXPECT_FALSE(camera->activeSelf());
}

TEST_F(MinimapTest, AMapCameraOnTheMinimapsOwnObjectComesBackWhenShown) {
  // Hiding now deactivates the object that carries the Minimap itself. Its own late update cannot
  // bring it back from there, so setVisible(true) has to reactivate the object directly.
  map.mapCamera = rig;
  map.follow(hero->transform());
  map.setVisible(false);
  EXPECT_FALSE(rig->activeSelf());
  hero->transform().setPosition({5, 0, 0});
  map.setVisible(true);
  world.frame(kFrame);
  EXPECT_TRUE(rig->activeSelf());
  // The target moved while the map was hidden, and following resumes at the new place.
  expectNear(rig->transform().position(), {5, map.height, 0});
}

TEST_F(MinimapTest, StartsHiddenWhenDataSaysSo) {
  kb::SceneObject* other = world.spawn("Other Map");
  kb::SceneObject* cam = world.spawn("Other Camera");
  auto& m = other->addComponent<kb::Minimap>();
  m.mapCamera = cam;
  // Set before the first frame, so the field alone must switch the camera off, without a call to
  // setVisible().
  m.visible = false;
  world.frame(kFrame);
  EXPECT_FALSE(cam->activeSelf());
}

TEST(MinimapTypes, RegistersAllThreeWithTheirFields) {
  // A local registry holds just what registerMinimapTypes adds, so types registered elsewhere in
  // the process cannot make this pass.
  kb::TypeRegistry reg;
  kb::registerMinimapTypes(reg);
  // ASSERT rather than EXPECT, because the next lines dereference the result.
  ASSERT_NE(reg.find("Minimap"), nullptr);
  EXPECT_NE(reg.find("Minimap")->field("mapCamera"), nullptr);
  EXPECT_NE(reg.find("Minimap")->field("visible"), nullptr);
  ASSERT_NE(reg.find("MinimapMarker"), nullptr);
  EXPECT_NE(reg.find("MinimapMarker")->field("height"), nullptr);
  ASSERT_NE(reg.find("ObjectiveIndicator"), nullptr);
  EXPECT_NE(reg.find("ObjectiveIndicator")->field("offset"), nullptr);
}

}  // namespace
