// Obstacle classing and wall runs on the small capsule hero (radius 0.4, facing +z): walls are
// boxes put around him, the steps are called directly so that each case sees exactly one step.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hero_rig.h"

namespace {

using hero_test::HeroRig;
using Side = HeroCtrl::WallRunSide;

TEST(WallRules, ObstacleClassing) {
  struct Case {
    bool low, high, wallLow, wallHigh;
  };
  const Case cases[] = {
      {false, false, false, false},
      {true, false, true, false},  // blocks the ray 1 m up only
      {true, true, false, true},   // blocks both: high only
      {false, true, false, true},  // an overhang at chest height is high too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + std::to_string(c.high));
    const HeroCtrl::ObstacleFlags f = HeroCtrl::obstacleClass(c.low, c.high);
    EXPECT_EQ(f.wallLow, c.wallLow);
    EXPECT_EQ(f.wallHigh, c.wallHigh);
  }
}

TEST(WallRules, TheLeftWallWinsThenTheRightThenTheWallAhead) {
  EXPECT_EQ(HeroCtrl::wallRunSide(true, true, true), Side::Left);
  EXPECT_EQ(HeroCtrl::wallRunSide(true, false, true), Side::Left);
  EXPECT_EQ(HeroCtrl::wallRunSide(false, true, true), Side::Right);
  EXPECT_EQ(HeroCtrl::wallRunSide(false, false, true), Side::Up);
  EXPECT_EQ(HeroCtrl::wallRunSide(false, false, false), Side::None);
}

class WallMoves : public ::testing::Test, public HeroRig {
 protected:
  // A static box by its centre and size.
  void wall(const glm::vec3& centre, const glm::vec3& size) {
    kb::SceneObject* o = world.createObject("Wall" + std::to_string(walls++));
    o->transform().setPosition(centre);
    o->addComponent<kb::BoxCollider>().setSize(size);
    world.activate(*o);
  }
  // Puts the hero's feet at `p`, facing +z, without running a step.
  void standAt(const glm::vec3& p) {
    rb->setPosition(p);
    heroObj->transform().setPosition(p);
  }
  bool param(const char* p) const { return anim->getBool(p); }
  int walls = 0;
};

TEST_F(WallMoves, TheGroundStepClassesTheObstacleAheadByItsHeight) {
  struct Case {
    const char* name;
    float height;  // of a box 0.4 deep whose face is 0.5 ahead of the hero's axis
    float v;
    bool wallLow, wallHigh;
  };
  const Case cases[] = {
      {"knee high", 0.8f, 1.0f, false, false},
      {"waist high", 1.2f, 1.0f, true, false},
      {"waist high, stick at 0.5", 1.2f, 0.5f, true, false},
      {"head high", 1.6f, 1.0f, false, true},
      {"head high, stick below 0.5", 1.6f, 0.49f, false, false},
  };
  float x = -12.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wall({x, c.height / 2.0f, 0.7f}, {1.0f, c.height, 0.4f});
    standAt({x, 0.0f, 0.0f});
    anim->setBool("WallLow", !c.wallLow);  // so that every case must write both
    anim->setBool("WallHigh", !c.wallHigh);
    ctrl->v = c.v;
    ctrl->WallGround();
    EXPECT_EQ(param("WallLow"), c.wallLow);
    EXPECT_EQ(param("WallHigh"), c.wallHigh);
    x += 4.0f;
  }
}

TEST_F(WallMoves, AnObstacleOutOfTheRaysReachIsNone) {
  wall({0.0f, 0.8f, 0.9f}, {1.0f, 1.6f, 0.4f});  // face 0.7 ahead: beyond 1.6 x radius
  ctrl->v = 1.0f;
  ctrl->WallGround();
  EXPECT_FALSE(param("WallLow"));
  EXPECT_FALSE(param("WallHigh"));
}

TEST_F(WallMoves, WallRunCases) {
  struct Case {
    const char* name;
    bool leftWall, rightWall, wallAhead;
    float v;
    bool canWallRun, kinematic;
    bool expectL, expectR, expectUp;
    glm::vec3 velocity;  // after the step, from rest
  };
  const glm::vec3 still(0.0f);
  const Case cases[] = {
      {"left", true, false, false, 0.6f, true, false, true, false, false, {0, 3, 0.6f}},
      {"right", false, true, false, 1.0f, true, false, false, true, false, {0, 3, 1}},
      {"ahead", false, false, true, 1.0f, true, false, false, false, true, {0, 0, 0.5f}},
      // Both sides: both parameters, the left wall's velocity (the same rule for both).
      {"corridor", true, true, false, 1.0f, true, false, true, true, false, {0, 3, 1}},
      // A side wall beats the one ahead: a run along it, not up the front.
      {"left and ahead", true, false, true, 1.0f, true, false, true, false, true, {0, 3, 1}},
      {"no wall", false, false, false, 1.0f, true, false, false, false, false, still},
      // Refused steps leave the parameters as they were (all raised here) and the body alone.
      {"stick below 0.2", true, false, false, 0.19f, true, false, true, true, true, still},
      {"cooling down", true, false, false, 1.0f, false, false, true, true, true, still},
      {"kinematic body", true, false, false, 1.0f, true, true, true, true, true, still},
  };
  float x = -16.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Side faces 0.5 from the hero's axis (the side rays reach 0.58 across), the front one 0.5 ahead.
    if (c.leftWall) wall({x - 0.7f, 2.0f, 0.0f}, {0.4f, 4.0f, 3.0f});
    if (c.rightWall) wall({x + 0.7f, 2.0f, 0.0f}, {0.4f, 4.0f, 3.0f});
    if (c.wallAhead) wall({x, 2.0f, 0.7f}, {0.9f, 4.0f, 0.4f});
    standAt({x, 0.0f, 0.0f});
    for (const char* p : {"WallRunL", "WallRunR", "WallRunUp"}) anim->setBool(p, true);
    rb->setKinematic(c.kinematic);
    rb->setVelocity(still);
    ctrl->canWallRun = c.canWallRun;
    ctrl->v = c.v;
    ctrl->WallRun();
    EXPECT_EQ(param("WallRunL"), c.expectL);
    EXPECT_EQ(param("WallRunR"), c.expectR);
    EXPECT_EQ(param("WallRunUp"), c.expectUp);
    if (!c.kinematic) {
      EXPECT_NEAR(glm::length(rb->velocity() - c.velocity), 0.0f, 1e-4f)
          << rb->velocity().x << " " << rb->velocity().y << " " << rb->velocity().z;
    }
    rb->setKinematic(false);
    x += 4.0f;
  }
}

TEST_F(WallMoves, TheCoolDownEndsTheRunAfterAQuarterAndBlocksTheNextForThreeSeconds) {
  wall({-0.7f, 2.0f, 0.0f}, {0.4f, 4.0f, 3.0f});
  ctrl->v = 1.0f;
  ctrl->WallRun();
  ASSERT_TRUE(param("WallRunL"));
  // The rig's steps run the ground step with the stick at rest: nothing else touches the flags.
  struct Mark {
    float at;  // seconds since the run began
    bool canWallRun, wallRunL;
  };
  const Mark marks[] = {{0.7f, true, true}, {0.8f, false, false}, {3.7f, false, false}, {3.8f, true, false}};
  float elapsed = 0.0f;
  for (const Mark& m : marks) {
    run(m.at - elapsed);
    elapsed = m.at;
    SCOPED_TRACE(m.at);
    EXPECT_EQ(ctrl->canWallRun, m.canWallRun);
    EXPECT_EQ(param("WallRunL"), m.wallRunL);
  }
  // Once it is over a run starts again.
  ctrl->v = 1.0f;
  ctrl->WallRun();
  EXPECT_TRUE(param("WallRunL"));
}

}  // namespace
