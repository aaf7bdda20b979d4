// Climbing in the arena's climb course, through the whole engine: grabbing an edge from the
// ground, the pull-up, shimmying off an end, turning a corner onto the next edge, faces, climbing
// down and jumping off. Course (arena coordinates): WallA's top edge at y 3 along z -31 from x -30
// to -24, meeting WallB's edge (along x -24, z -31 to -36) in an inside corner; WallC with a lip
// at 3 m and an overhanging top at 5.5 m around x -21..-16; WallD's faces at z -41.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "hero/hero_ctrl.h"
#include "support/arena_play.h"
#include "ui/hud/hud.h"

namespace {

using CS = HeroCtrl::ClimbState;
using BS = HeroCtrl::BaseState;

constexpr const char* kCourse = "LevelArena/ClimbCourse/";

class ClimbScenario : public kbtest::ArenaPlay {
 protected:
  // Stands the hero at `p` facing `yaw`, and presses "Climb" with the stick at `v`.
  void climbFrom(const glm::vec3& p, float yaw, float v = 1.0f) {
    stick(0.0f, 0.0f);
    place(p, yaw);
    run(0.3f);
    stick(0.0f, v);
    tap("Climb");
    stick(0.0f, 0.0f);
  }
  // A press and one more frame, so that a physics step has seen it.
  void tap(const char* button) {
    press(button);
    frames(1);
  }
  // Grabs the edge above and waits until the hero hangs from it.
  void hangFrom(const glm::vec3& p, float yaw = 0.0f) {
    SCOPED_TRACE(testing::Message() << "hanging from above " << p.x << ", " << p.z);
    climbFrom(p, yaw);
    ASSERT_TRUE(runUntil([&] { return hero->climbState == CS::Edge; }, 2.0f)) << "never hung from the edge";
    run(0.3f);
  }
  glm::vec3 local() const { return hero->curT->inverseTransformPoint(heroPosition()); }
  float heroYaw() const { return heroObj->transform().eulerAngles().y; }
  bool kinematic() const { return heroObj->getComponent<kb::RigidBody>()->isKinematic(); }
  bool climbControllerRuns() const { return hero->a->controller() == hero->animCtrl.climb; }
  // The course's "Climb" triggers show the climb button wherever a hold needs it.
  bool climbButtonShown() const {
    auto* hud = dynamic_cast<HUD*>(hero->mHUD);
    return hud && hud->isClimbBtnVisible;
  }
  kb::Transform* course(const std::string& path) { return &object(kCourse + path).transform(); }
};

TEST_F(ClimbScenario, AForwardClimbHangsFromTheEdgeAndAPullUpEndsOnTop) {
  climbFrom({-27, 0, -32}, 0.0f);
  EXPECT_EQ(hero->baseState, BS::Climb);
  EXPECT_TRUE(climbControllerRuns());
  EXPECT_TRUE(kinematic());
  EXPECT_EQ(hero->curT, course("WallA/climbObjectTop"));
  ASSERT_TRUE(runUntil([&] { return hero->climbState == CS::Edge; }, 2.0f));
  run(0.5f);
  // Hands at the edge: the body hangs heightOffsetToEdge below it and climbOffsetToWall out.
  EXPECT_NEAR(heroPosition().y, 3.0f - hero->heightOffsetToEdge, 0.02f);
  EXPECT_NEAR(local().z, -hero->climbOffsetToWall, 0.02f);
  EXPECT_TRUE(hero->a->currentState(0).isTag("Hang"));

  tap("Climb");
  EXPECT_EQ(hero->climbState, CS::Top);
  ASSERT_TRUE(runUntil([&] { return hero->baseState == BS::Base; }, 3.0f)) << "the pull-up never ended";
  run(0.5f);
  EXPECT_NEAR(heroPosition().y, 3.0f, 0.05f) << "standing on WallA";
  EXPECT_GT(heroPosition().z, -31.0f) << "past the edge line";
  EXPECT_TRUE(hero->grounded);
  EXPECT_FALSE(kinematic());
  EXPECT_FALSE(climbControllerRuns());
  EXPECT_EQ(hero->climbState, CS::None);
  EXPECT_EQ(hero->curT, nullptr);
}

TEST_F(ClimbScenario, TheProbeNeedsTheStickPushedAndTheHeroFacingTheEdge) {
  struct Case {
    float v, yaw;
    bool climbs;
  } cases[] = {{0.0f, 0.0f, false}, {0.2f, 0.0f, false},  {0.3f, 0.0f, true},
               {1.0f, 45.0f, true}, {1.0f, -59.0f, true}, {1.0f, 70.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "v " << c.v << " yaw " << c.yaw);
    load(0);
    climbFrom({-27, 0, -31.5f}, c.yaw, c.v);
    EXPECT_EQ(hero->baseState == BS::Climb, c.climbs);
    EXPECT_EQ(kinematic(), c.climbs);
    // A grab turns the hero square to the edge.
    if (c.climbs) {
      EXPECT_NEAR(std::remainder(heroYaw(), 360.0f), 0.0f, 0.01f);
    }
  }
}

TEST_F(ClimbScenario, ShimmyingPastTheEndOfTheEdgeLetsGo) {
  hangFrom({-29.2f, 0, -32});  // local x -0.37 on WallA's 6 m edge
  stick(-1.0f, 0.0f);
  bool hungAtTheEnd = false;
  float lastX = 0.0f;
  ASSERT_TRUE(runUntil(
      [&] {
        if (hero->baseState != BS::Climb) return true;
        lastX = local().x;
        if (hero->climbState == CS::Edge && lastX <= -0.44f && lastX > -0.5f && hero->a->getBool("HangL"))
          hungAtTheEnd = true;
        return false;
      },
      4.0f));
  EXPECT_TRUE(hungAtTheEnd) << "HangL while still hanging between 0.44 and 0.5";
  EXPECT_LE(lastX, -0.5f + 0.02f);
  EXPECT_GT(lastX, -0.53f) << "let go at the end, not later";
  stick(0.0f, 0.0f);
  run(1.0f);
  EXPECT_NEAR(heroPosition().y, 0.0f, 0.05f) << "dropped to the ground";
  EXPECT_FALSE(kinematic());
}

TEST_F(ClimbScenario, ACornerProbeTurnsOntoTheNextEdge) {
  hangFrom({-25.5f, 0, -32});
  stick(1.0f, 0.0f);
  ASSERT_TRUE(runUntil([&] { return hero->climbState == CS::Corner; }, 3.0f)) << "the corner probe never hit";
  EXPECT_EQ(hero->curT, course("WallB/climbObject"));
  EXPECT_TRUE(hero->a->getBool("CornerR"));
  ASSERT_TRUE(runUntil([&] { return hero->climbState == CS::Edge; }, 3.0f)) << "the turn never ended";
  stick(0.0f, 0.0f);
  EXPECT_NEAR(heroYaw(), 90.0f, 0.01f) << "facing WallB";
  EXPECT_FALSE(hero->a->getBool("CornerR"));
  run(0.5f);
  EXPECT_NEAR(heroPosition().x, -24.0f - hero->climbOffsetToWall, 0.02f);
  EXPECT_GT(local().x, -0.44f) << "hanging inside WallB's edge";
  EXPECT_TRUE(climbButtonShown());
  // Shimmying on goes along WallB now.
  const float z = heroPosition().z;
  stick(1.0f, 0.0f);
  run(1.0f);
  EXPECT_LT(heroPosition().z, z - 0.3f);
}

TEST_F(ClimbScenario, JumpEndsTheClimbAndAStickJumpOffWaitsForTheAir) {
  // Stick centred: the climb ends and no jump follows.
  hangFrom({-27, 0, -32});
  tap("Jump");
  run(0.1f);
  EXPECT_EQ(hero->baseState, BS::Base);
  EXPECT_FALSE(hero->jumpOffNext);
  EXPECT_FALSE(kinematic());

  // Stick deflected on the low edge: the hero drops within reach of the grounded ray, so the
  // jump-off stays pending on the ground.
  load(0);
  hangFrom({-27, 0, -32});
  stick(0.0f, -1.0f);
  tap("Jump");
  run(1.0f);
  EXPECT_EQ(hero->baseState, BS::Base);
  EXPECT_TRUE(hero->jumpOffNext);

  // From the high overhang the hero is airborne at once and jumps.
  load(0);
  hangFrom({-17.5f, 0, -32});  // WallC's lip
  stick(0.0f, 1.0f);
  tap("Climb");
  ASSERT_TRUE(
      runUntil([&] { return hero->climbState == CS::Edge && hero->curT == course("WallC/climbObjectTopOh"); }, 3.0f));
  run(1.0f);
  tap("Jump");
  bool jumped = false;
  runUntil(
      [&] {
        jumped = jumped || (hero->baseState == BS::Base && hero->a->getBool("Jump"));
        return jumped;
      },
      1.0f);
  EXPECT_TRUE(jumped);
  EXPECT_FALSE(hero->jumpOffNext);
}

TEST_F(ClimbScenario, FromALipTheHeroClimbsOnToTheOverhangAndUpOntoIt) {
  hangFrom({-17.5f, 0, -32});
  EXPECT_EQ(hero->curT, course("WallC/climbObject"));
  EXPECT_FALSE(hero->isTop);
  tap("Climb");  // stick centred: neither a pull-up nor a climb on
  run(0.5f);
  EXPECT_EQ(hero->climbState, CS::Edge);
  stick(0.0f, 1.0f);
  tap("Climb");
  stick(0.0f, 0.0f);
  EXPECT_EQ(hero->curT, course("WallC/climbObjectTopOh"));
  EXPECT_TRUE(hero->isTop);
  EXPECT_TRUE(hero->isOverhang);
  bool overhangHang = false;
  ASSERT_TRUE(runUntil(
      [&] {
        overhangHang = overhangHang || hero->a->currentState(0).isTag("Oh");
        return hero->climbState == CS::Edge && !hero->isOverhang;
      },
      4.0f));
  EXPECT_TRUE(overhangHang) << "the overhang swing played";
  // "Climb" is taken once the swing has played out.
  ASSERT_TRUE(runUntil([&] { return hero->a->currentState(0).isTag("Hang") && !hero->a->isInTransition(0); }, 2.0f));
  EXPECT_NEAR(heroPosition().y, 5.5f - hero->heightOffsetToEdge, 0.05f);
  EXPECT_TRUE(climbButtonShown()) << "high on the wall, the pull-up still needs the button";
  run(0.5f);
  tap("Climb");
  ASSERT_TRUE(runUntil([&] { return hero->baseState == BS::Base; }, 3.0f));
  run(0.5f);
  EXPECT_NEAR(heroPosition().y, 5.5f, 0.05f);
}

TEST_F(ClimbScenario, FromTheOverhangTheStickBackClimbsDownToTheLip) {
  hangFrom({-19.5f, 0, -32});
  stick(0.0f, 1.0f);
  tap("Climb");
  stick(0.0f, 0.0f);
  ASSERT_EQ(hero->curT, course("WallC/climbObjectOh"));
  ASSERT_TRUE(runUntil(
      [&] {
        return hero->climbState == CS::Edge && hero->a->currentState(0).isTag("Hang") && !hero->a->isInTransition(0);
      },
      4.0f));
  stick(0.0f, -1.0f);
  tap("Climb");
  stick(0.0f, 0.0f);
  EXPECT_EQ(hero->curT, course("WallC/climbObject"));
  EXPECT_FALSE(hero->climbUp);
  EXPECT_TRUE(hero->climbLong);
  ASSERT_TRUE(runUntil([&] { return hero->climbState == CS::Edge; }, 3.0f));
  run(0.5f);
  EXPECT_NEAR(heroPosition().y, 3.0f - hero->heightOffsetToEdge, 0.02f);
  EXPECT_NEAR(local().z, -hero->climbOffsetToWall, 0.02f);
}

TEST_F(ClimbScenario, ClimbPressedAsTheHeroLetsGoGrabsTheHoldAboveAndStaysInTheClimb) {
  hangFrom({-20.4f, 0, -32});  // near the west end of WallC's lip
  stick(-1.0f, 0.0f);
  ASSERT_TRUE(runUntil([&] { return hero->climbState == CS::None; }, 3.0f)) << "never reached the end";
  // The step that ends the climb probes again: the overhang edge is above him.
  stick(0.0f, 1.0f);
  tap("Climb");
  stick(0.0f, 0.0f);
  EXPECT_EQ(hero->curT, course("WallC/climbObjectOh"));
  EXPECT_EQ(hero->baseState, BS::Climb);
  EXPECT_TRUE(climbControllerRuns());
  ASSERT_TRUE(runUntil([&] { return hero->climbState == CS::Edge; }, 3.0f));
  run(1.5f);
  EXPECT_NEAR(heroPosition().y, 5.5f - hero->heightOffsetToEdge, 0.05f);
}

TEST_F(ClimbScenario, AFaceIsClimbedToItsTopAndPulledUpOnto) {
  // The course's face and the arena's old climb wall, both 6 m high with holds from 2.6 m.
  for (const glm::vec3 start : {glm::vec3(-28, 0, 10), glm::vec3(-28, 0, -42)}) {
    SCOPED_TRACE(testing::Message() << "face in front of " << start.x << ", " << start.z);
    climbFrom(start, 0.0f);
    EXPECT_EQ(hero->climbState, CS::Wall) << "a face grabbed from the ground";
    EXPECT_TRUE(hero->isTop);
    stick(0.0f, 1.0f);
    ASSERT_TRUE(runUntil([&] { return hero->climbState == CS::Edge; }, 8.0f)) << "never reached the top";
    stick(0.0f, 0.0f);
    EXPECT_GT(heroPosition().y, 6.0f - 1.1f * hero->heightOffsetToEdge - 0.05f);
    EXPECT_NEAR(local().z, -hero->climbOffsetToWall, 0.02f);
    EXPECT_TRUE(climbButtonShown());
    run(0.5f);
    tap("Climb");
    ASSERT_TRUE(runUntil([&] { return hero->baseState == BS::Base; }, 3.0f));
    run(0.5f);
    EXPECT_NEAR(heroPosition().y, 6.0f, 0.05f);
  }
}

TEST_F(ClimbScenario, ClimbingDownAFaceLetsGoBelowItsLastHold) {
  climbFrom({-28, 0, -42}, 0.0f);
  stick(0.0f, 1.0f);
  ASSERT_TRUE(runUntil([&] { return heroPosition().y > 3.5f; }, 6.0f));
  stick(0.0f, -1.0f);
  // The face's holds end 2.6 m up: once the feet pass below them the hero lets go.
  ASSERT_TRUE(runUntil([&] { return hero->baseState == BS::Base; }, 3.0f));
  EXPECT_NEAR(heroPosition().y, 2.6f, 0.1f);
  stick(0.0f, 0.0f);
  run(1.5f);
  EXPECT_NEAR(heroPosition().y, 0.0f, 0.05f);
}

TEST_F(ClimbScenario, AnAreaLeadsToAnEdgeWithoutPullUpAndClimbsOnFromThere) {
  climbFrom({-24, 0, -42}, 0.0f);
  EXPECT_EQ(hero->climbState, CS::Area);
  EXPECT_FALSE(hero->isTop);
  ASSERT_TRUE(runUntil([&] { return hero->climbState == CS::Wall; }, 2.0f));
  stick(0.0f, 1.0f);
  ASSERT_TRUE(runUntil([&] { return hero->climbState == CS::Edge; }, 4.0f));
  stick(0.0f, 0.0f);
  run(0.5f);
  tap("Climb");  // no pull-up on an area's top
  run(0.3f);
  EXPECT_EQ(hero->climbState, CS::Edge);
  stick(0.0f, 1.0f);
  tap("Climb");
  stick(0.0f, 0.0f);
  EXPECT_EQ(hero->curT, course("WallD/climbObjectTop"));
  ASSERT_TRUE(runUntil([&] { return hero->climbState == CS::Edge; }, 3.0f));
  run(0.5f);
  EXPECT_NEAR(heroPosition().y, 6.0f - hero->heightOffsetToEdge, 0.02f);
}

TEST_F(ClimbScenario, FromTheTopTheStickBackGrabsTheEdgeBelowButNotAFace) {
  // On WallA, back to the drop: the edge at the feet is grabbed from above.
  place({-27, 3, -30.5f}, 0.0f);
  run(0.5f);
  ASSERT_TRUE(hero->grounded);
  stick(0.0f, -1.0f);  // held back all the way down
  tap("Climb");
  EXPECT_EQ(hero->baseState, BS::Climb);
  EXPECT_FALSE(hero->climbUp);
  EXPECT_TRUE(hero->climbLong);
  ASSERT_TRUE(runUntil([&] { return hero->climbState == CS::Edge; }, 3.0f));
  run(0.5f);
  EXPECT_NEAR(heroPosition().y, 3.0f - hero->heightOffsetToEdge, 0.02f);
  EXPECT_LT(heroPosition().z, -31.0f) << "hanging on the outside";
  stick(0.0f, 0.0f);

  // On WallD above its climbing face: a face is never grabbed from above.
  load(0);
  place({-28, 6, -40.5f}, 0.0f);
  run(0.5f);
  stick(0.0f, -1.0f);
  tap("Climb");
  stick(0.0f, 0.0f);
  run(0.2f);
  EXPECT_EQ(hero->baseState, BS::Base);
  EXPECT_FALSE(kinematic());
}

TEST_F(ClimbScenario, InTheAirTheProbeReachesOnly0_4) {
  place({-27, 5, -36}, 0.0f);  // falling
  run(0.1f);
  ASSERT_FALSE(hero->grounded);
  stick(0.0f, 1.0f);
  tap("Climb");
  EXPECT_FLOAT_EQ(hero->climbCheckDistance, 0.4f);
  stick(0.0f, 0.0f);
  ASSERT_TRUE(runUntil([&] { return hero->grounded; }, 2.0f));
  run(0.5f);
  stick(0.0f, 1.0f);
  tap("Climb");
  EXPECT_FLOAT_EQ(hero->climbCheckDistance, hero->cacheDist);
}

}  // namespace
