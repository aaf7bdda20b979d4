/*
 * Checks that a MinimapMarker on a child object keeps its height above the owner, stays level, and
 * can be hidden without touching the owner.
 */
#include "engine/ui/minimap/minimap_marker.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MinimapMarkerTest : public ::testing::Test {
 protected:
  kb::World world;
  // Members are initialised in declaration order, so the world must come first, then the guard,
  // its child and the marker.
  kb::SceneObject* guard = world.spawn("Guard");
  kb::SceneObject* dot = world.spawn("MapMarker", guard);
  kb::MinimapMarker& marker = dot->addComponent<kb::MinimapMarker>();
};

TEST_F(MinimapMarkerTest, StaysLevelAboveItsOwner) {
  marker.height = 20.0f;
  guard->transform().setPosition({3, 1, 4});
  guard->transform().setEulerAngles({0, 90, 30});  // turned and tumbled as in a death fall
  world.frame(kFrame);
  const glm::vec3 p = dot->transform().position();
  EXPECT_NEAR(p.x, 3.0f, 1e-4f);
  EXPECT_NEAR(p.y, 21.0f, 1e-4f);
  EXPECT_NEAR(p.z, 4.0f, 1e-4f);
  EXPECT_NEAR(dot->transform().up().y, 1.0f, 1e-4f);
  // The yaw of 90 degrees survives and points forward along +x, while the roll of 30 is dropped.
  EXPECT_NEAR(dot->transform().forward().x, 1.0f, 1e-4f);
}

TEST_F(MinimapMarkerTest, RemoveFromMapHidesOnlyTheMarker) {
  world.frame(kFrame);
  EXPECT_TRUE(marker.isOnMap());
  marker.removeFromMap();
  world.frame(kFrame);
  EXPECT_FALSE(marker.isOnMap());
  EXPECT_FALSE(dot->activeSelf());
  EXPECT_TRUE(guard->activeSelf());
  marker.showOnMap();
  // Takes effect without another frame.
  EXPECT_TRUE(marker.isOnMap());
}

TEST_F(MinimapMarkerTest, IsOffTheMapWhileItsOwnerIsInactive) {
  guard->setActive(false);
  EXPECT_FALSE(marker.isOnMap());
}

}  // namespace
