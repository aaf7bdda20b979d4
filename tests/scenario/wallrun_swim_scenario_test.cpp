// Wall runs, the pool and flight in the arena's south-east course ("WallsAndPool", placed at
// (23, 0, -35)): the hero drops off the run deck beside the walls, falls into and swims out of the
// raised basin, and flies when the flight control is on.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings.h"
#include "engine/physics/rigid_body.h"
#include "hero/hero_ctrl.h"
#include "support/arena_play.h"

namespace {

using Mode = HeroCtrl::BaseState;

// The course's own coordinates to the arena's.
glm::vec3 course(float x, float y, float z) { return glm::vec3(23.0f, 0.0f, -35.0f) + glm::vec3(x, y, z); }

constexpr float kSurface = 3.0f;  // the water's top in the basin

class WallRunSwimScenario : public kbtest::ArenaPlay {
 protected:
  bool param(const char* name) const { return hero->a->getBool(name); }
  std::string state() const { return hero->a->currentState(0).fullName(); }
  float time() const { return w.time(); }
  kb::RigidBody& body() const { return *heroObj->getComponent<kb::RigidBody>(); }
};

// --- wall runs ----------------------------------------------------------------------------------

struct Lane {
  const char* name;
  float z;                 // the lane on the run deck, course coordinates
  const char* param;       // raised first
  const char* alsoRaised;  // or nullptr
  const char* runState;
  float lean;  // the side the body leans to on the run: +1 the hero's right, -1 his left, 0 none
};

class WallRunLanes : public WallRunSwimScenario, public ::testing::WithParamInterface<Lane> {};

TEST_P(WallRunLanes, DroppingOffTheDeckBesideTheWallRunsAlongIt) {
  const Lane& lane = GetParam();
  place(course(0.8f, 2.0f, lane.z), 90.0f);  // on the deck, facing east
  stick(0.0f, 1.0f);
  ASSERT_TRUE(runUntil([&] { return param(lane.param); }, 3.0f)) << lane.name << ": no wall run";
  EXPECT_FALSE(hero->grounded);
  if (lane.alsoRaised) {
    EXPECT_TRUE(param(lane.alsoRaised)) << lane.name;
  }
  ASSERT_TRUE(runUntil([&] { return state() == lane.runState; }, 0.5f)) << lane.name << " plays " << state();
  if (lane.lean != 0.0f) {
    // Feet to the wall, head away from it: the hips' up axis leans off the wall.
    run(0.15f);
    const float side = glm::dot(hero->rootBone->up(), hero->hero->right());
    EXPECT_GT(side * lane.lean, 0.2f) << lane.name << ": leans " << side << " to the right";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Course, WallRunLanes,
    ::testing::Values(Lane{"LeftWall", -1.0f, "WallRunL", nullptr, "WallRun.RunL", 1.0f},
                      Lane{"RightWall", -7.0f, "WallRunR", nullptr, "WallRun.RunR", -1.0f},
                      // Both side rays hit in the corridor: both parameters rise, the left run plays.
                      Lane{"Corridor", -4.5f, "WallRunL", "WallRunR", "WallRun.RunL", 1.0f},
                      Lane{"RunUpWall", -2.6f, "WallRunUp", nullptr, "WallRun.RunUp", 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WallRunSwimScenario, AWallRunLiftsTheHeroThenTheCoolDownBlocksTheNextForThreeSeconds) {
  place(course(0.8f, 2.0f, -1.0f), 90.0f);
  stick(0.0f, 1.0f);
  ASSERT_TRUE(runUntil([&] { return param("WallRunL"); }, 3.0f));
  const float start = time();
  const float startY = heroPosition().y;
  // Airborne beside the wall, the run state holds him on it and carries him up until the
  // cool-down ends it.
  float peak = startY;
  while (time() - start < 0.7f) {
    frames(1);
    peak = std::max(peak, heroPosition().y);
  }
  EXPECT_GT(peak, startY + 0.6f) << "the run carries him up the wall";
  EXPECT_GT(heroPosition().y, startY + 0.6f) << "the run carries him up the wall";
  EXPECT_TRUE(hero->canWallRun);

  ASSERT_TRUE(runUntil([&] { return !hero->canWallRun; }, 1.0f));
  EXPECT_NEAR(time() - start, 0.75f, 0.1f);
  EXPECT_FALSE(param("WallRunL"));

  // Another drop beside a wall during the cool-down: no run.
  place(course(0.8f, 2.0f, -7.0f), 90.0f);
  stick(0.0f, 1.0f);
  while (time() - start < 3.6f) {
    run(0.1f);
    EXPECT_FALSE(param("WallRunR") || param("WallRunL")) << "at " << time() - start << " s";
  }
  ASSERT_TRUE(runUntil([&] { return hero->canWallRun; }, 0.4f));
  EXPECT_NEAR(time() - start, 3.75f, 0.1f);

  place(course(0.8f, 2.0f, -7.0f), 90.0f);
  EXPECT_TRUE(runUntil([&] { return param("WallRunR"); }, 3.0f)) << "a run starts again once it is over";
}

// --- obstacles ----------------------------------------------------------------------------------

struct Obstacle {
  const char* name;
  float startX;       // course x of the run-up, lane z 5.5, facing east
  const char* param;  // raised in front of it
  const char* vault;  // the state the jump plays
  float farFace;      // course x of the obstacle's far side
};

class Vaults : public WallRunSwimScenario, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(Vaults, AJumpAtTheClassedObstacleCarriesTheHeroOverIt) {
  const Obstacle& o = GetParam();
  place(course(o.startX, 0.0f, 5.5f), 90.0f);
  stick(0.0f, 1.0f);
  ASSERT_TRUE(runUntil([&] { return param(o.param); }, 2.0f)) << o.name << " not classed";
  press("Jump");
  EXPECT_TRUE(runUntil([&] { return state().rfind(o.vault, 0) == 0; }, 0.3f)) << state();
  EXPECT_TRUE(runUntil([&] { return hero->grounded && heroPosition().x > course(o.farFace + 0.35f, 0, 0).x; }, 2.0f))
      << o.name << ": stopped at x " << heroPosition().x - 23.0f;
}

INSTANTIATE_TEST_SUITE_P(Course, Vaults,
                         ::testing::Values(Obstacle{"Low", -8.0f, "WallLow", "Vault.LowVault", -5.75f},
                                           Obstacle{"High", -5.0f, "WallHigh", "Vault.HighVault", -2.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the pool -----------------------------------------------------------------------------------

TEST_F(WallRunSwimScenario, FallingIntoThePoolSwimsAndSettlesAtTheFloatingDepth) {
  place(course(4.0f, 3.6f, 6.0f), 0.0f);  // above the deep water
  ASSERT_TRUE(runUntil([&] { return hero->baseState == Mode::Swim; }, 2.0f));
  EXPECT_FLOAT_EQ(hero->distY, kSurface);
  EXPECT_FALSE(body().useGravity());
  EXPECT_EQ(hero->a->controller(), hero->animCtrl.swim);
  run(6.0f);
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 60; ++i) {
    run(0.05f);
    lowest = std::min(lowest, heroPosition().y);
    highest = std::max(highest, heroPosition().y);
  }
  const float floating = kSurface - hero->offsetToSurf;
  EXPECT_NEAR((lowest + highest) / 2.0f, floating, 0.15f);
  EXPECT_LT(highest - lowest, 0.4f) << "bobbing, not sinking or rising";
  EXPECT_NEAR(hero->a->getFloat("WaterLevel"), kSurface - heroPosition().y, 0.05f) << "the depth of the last step";
  EXPECT_FLOAT_EQ(body().drag(), hero->waterDrag);
}

TEST_F(WallRunSwimScenario, PushingOnWhileLookingDownDivesClearOfTheFloorWithTheBodyTilted) {
  place(course(4.0f, 3.6f, 7.5f), 180.0f);  // above the deep water by the north side, facing south
  ASSERT_TRUE(runUntil([&] { return hero->baseState == Mode::Swim; }, 2.0f));
  run(3.0f);
  aim(180.0f, 50.0f);
  stick(0.0f, 1.0f);
  float deepest = 0.0f;
  const bool dived = runUntil(
      [&] {
        const float depth = kSurface - heroPosition().y;
        deepest = std::max(deepest, depth);
        return depth > hero->offsetToSurf + 1.2f && !hero->grounded && hero->curAngle > 20.0f;
      },
      3.0f);
  stick(0.0f, 0.0f);
  EXPECT_TRUE(dived) << "deepest " << deepest << ", tilt " << hero->curAngle << ", grounded " << hero->grounded;
  EXPECT_EQ(hero->baseState, Mode::Swim);
}

TEST_F(WallRunSwimScenario, SwimmingUpTheStepsLeavesTheWaterOnFoot) {
  place(course(4.0f, 3.6f, 2.6f), -90.0f);  // above the submerged steps' deep end, facing west
  ASSERT_TRUE(runUntil([&] { return hero->baseState == Mode::Swim; }, 2.0f));
  run(1.0f);
  stick(0.0f, 1.0f);
  ASSERT_TRUE(runUntil([&] { return hero->baseState == Mode::Base; }, 8.0f))
      << "still swimming at " << heroPosition().x << ", " << heroPosition().y;
  EXPECT_GT(heroPosition().y, kSurface - 0.1f);
  EXPECT_TRUE(body().useGravity());
  EXPECT_FLOAT_EQ(body().drag(), hero->baseDrag);
  EXPECT_EQ(hero->a->controller(), hero->animCtrl.baseC);
  EXPECT_FLOAT_EQ(hero->distY, 0.0f);
}

TEST_F(WallRunSwimScenario, LookingDownWhileSwimmingTiltsTheBodyOnTopOfItsPose) {
  place(course(4.0f, 3.6f, 6.0f), 0.0f);
  ASSERT_TRUE(runUntil([&] { return hero->baseState == Mode::Swim; }, 2.0f));
  run(4.0f);
  // Treading water, camera level: the body stays as animated (upright).
  auto tilt = [&] {
    const glm::vec3 up = hero->rootBone->up();
    return glm::degrees(std::acos(glm::clamp(glm::dot(up, hero->hero->up()), -1.0f, 1.0f)));
  };
  EXPECT_LT(tilt(), 12.0f);
  aim(0.0f, 50.0f);  // view 140 degrees from up: a 50-degree tilt
  run(6.0f);
  EXPECT_NEAR(hero->curAngle, 50.0f, 1.5f);
  const float first = tilt();
  EXPECT_NEAR(first, 50.0f, 12.0f);
  EXPECT_GT(glm::dot(hero->rootBone->up(), hero->hero->forward()), 0.5f) << "head first, not backwards";
  run(0.5f);
  EXPECT_NEAR(tilt(), first, 6.0f) << "the tilt is laid on each frame's pose, not added up";
}

// --- flight -------------------------------------------------------------------------------------

class FlightScenario : public WallRunSwimScenario {
 protected:
  void TearDown() override {
    kb::Settings::instance().set("flight_control", "false");
    WallRunSwimScenario::TearDown();
  }
};

TEST_F(FlightScenario, TheFlightControlNeedsItsSetting) {
  place({10.0f, 0.0f, -36.0f}, 0.0f);
  press("Fly");
  run(0.5f);
  EXPECT_EQ(hero->baseState, Mode::Base);
  EXPECT_TRUE(body().useGravity());
}

TEST_F(FlightScenario, TakeOffFlightAndASecondRequestLandsInBase) {
  kb::Settings::instance().set("flight_control", "true");
  place({10.0f, 0.0f, -36.0f}, 0.0f);
  press("Fly");
  ASSERT_TRUE(runUntil([&] { return hero->baseState == Mode::Fly; }, 0.1f));
  EXPECT_EQ(hero->a->controller(), hero->animCtrl.fly);
  run(1.5f);
  EXPECT_GT(heroPosition().y, 2.5f) << "lifted off";
  EXPECT_FALSE(body().useGravity());

  // Down along the view to the ground, then the take-off from standing.
  aim(0.0f, 60.0f);
  stick(0.0f, 1.0f);
  ASSERT_TRUE(runUntil([&] { return hero->grounded; }, 3.0f));
  float fastestUp = 0.0f;
  for (int i = 0; i < 90; ++i) {
    run(kStep);
    fastestUp = std::max(fastestUp, body().velocity().y);
  }
  EXPECT_GT(fastestUp, 12.0f) << "22 m/s x the seconds counted on the ground";

  aim(0.0f, 0.0f);
  stick(0.0f, 0.0f);
  press("Fly");
  ASSERT_TRUE(runUntil([&] { return hero->baseState == Mode::Base; }, 0.1f));
  EXPECT_TRUE(body().useGravity());
  EXPECT_EQ(hero->a->controller(), hero->animCtrl.baseC);
  EXPECT_TRUE(runUntil([&] { return hero->grounded && heroPosition().y < 0.2f; }, 4.0f));
  run(0.5f);
  EXPECT_EQ(hero->baseState, Mode::Base);
}

}  // namespace
