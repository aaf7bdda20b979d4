// The castle levels walked with the stick as a player walks them: up the scaffold onto the wall
// walk and along it, down the stair into the bailey, into the moat, through the gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/scene_object.h"
#include "hero/hero_ctrl.h"
#include "npc/enemy_ai.h"
#include "state/door.h"
#include "state/game_constants.h"
#include "support/arena_play.h"

namespace {

class CastleWalk : public kbtest::ArenaPlay {
 protected:
  CastleWalk() { scene = "GamePlay"; }
  glm::vec3 at() const { return heroPosition(); }
};

TEST_F(CastleWalk, UpTheScaffoldOntoTheWallWalkAndAlongItToTheStairDown) {
  load(1);
  place({-35.0f, 0.0f, -14.8f}, 0.0f);
  stick(0.0f, 1.0f);
  ASSERT_TRUE(runUntil([&] { return at().z > -0.5f; }, 12.0f)) << "the hero stops on the scaffold at z " << at().z;
  EXPECT_GT(at().y, 5.7f) << "on the wall walk, through the breach";
  // Along the walk to the east, between the battlements and the inner parapet.
  place({-34.0f, 6.05f, 0.0f}, 90.0f);
  stick(0.0f, 1.0f);
  float lowest = at().y;
  ASSERT_TRUE(runUntil(
      [&] {
        lowest = std::min(lowest, at().y);
        return at().x > 33.0f;
      },
      40.0f))
      << "stopped at x " << at().x;
  EXPECT_GT(lowest, 5.7f) << "the parapets keep the hero on the walk";
  EXPECT_LT(std::abs(at().z), 1.3f);
  // Down the stair inside, north into the bailey.
  place({35.0f, 6.05f, 0.2f}, 0.0f);
  stick(0.0f, 1.0f);
  ASSERT_TRUE(runUntil([&] { return at().z > 15.0f; }, 12.0f)) << "stopped at z " << at().z;
  EXPECT_LT(at().y, 0.3f) << "at the foot of the stair";
}

TEST_F(CastleWalk, TheMoatIsWaterAndItsStepsLeadOut) {
  load(0);
  // From the causeway west over the bank into the moat: the hero swims.
  place({-5.0f, 0.0f, 22.0f}, -90.0f);
  stick(0.0f, 1.0f);
  ASSERT_TRUE(runUntil([&] { return hero->baseState == HeroCtrl::BaseState::Swim; }, 6.0f))
      << "no swim at " << at().x << ", " << at().y << ", " << at().z;
  // On west along the moat to the steps at its east end... the steps of the west stretch's east end
  // lie under the hero's way: he walks up them and out onto the bank.
  stick(0.0f, 0.0f);
  place({-12.0f, -2.9f, 22.0f}, 90.0f);
  stick(0.0f, 1.0f);
  ASSERT_TRUE(runUntil([&] { return at().x > -6.0f && at().y > -0.05f; }, 12.0f))
      << "still in the moat at " << at().x << ", " << at().y << ", " << at().z;
  EXPECT_NE(hero->baseState, HeroCtrl::BaseState::Swim);
}

// Walked in off the fields anywhere beside the causeway, the hero gets out the way he came by
// the stick alone: left along the moat, up its steps, onto the causeway. The steps span the moat
// from bank to bank; a narrower flight left the water beside it walled in by its side, the bank
// and the moat's end.
TEST_F(CastleWalk, OffTheFieldsIntoTheMoatBesideTheCausewayAndOutUpItsSteps) {
  for (float x : {8.0f, 9.5f, 11.0f, 13.0f}) {
    load(0);
    place({x, 0.0f, 15.0f}, 0.0f);
    stick(0.0f, 1.0f);
    ASSERT_TRUE(runUntil([&] { return hero->baseState == HeroCtrl::BaseState::Swim; }, 6.0f))
        << "no swim from x " << x << ": at " << at().x << ", " << at().y << ", " << at().z;
    stick(-1.0f, 0.0f);
    EXPECT_TRUE(runUntil([&] { return at().x < 6.0f && at().y > -0.05f; }, 10.0f))
        << "in from x " << x << ", still in the moat at " << at().x << ", " << at().y << ", " << at().z;
    EXPECT_NE(hero->baseState, HeroCtrl::BaseState::Swim) << "in from x " << x;
    stick(0.0f, 0.0f);
  }
}

// Level 0's gateway is open; its checkpoint stands before it. Walked at along any slant from the
// causeway, the hero meets the checkpoint and the level completes; at the kit's arch size one in
// ten of these ways passed beside it round a tower's corner and on behind the wall.
TEST_F(CastleWalk, NoSlantIntoLevelZerosGatewayPassesItsCheckpoint) {
  struct Way {
    float x, yaw;
  };
  const Way ways[] = {{3.5f, -10.0f}, {-4.0f, 10.0f}, {5.0f, -20.0f}, {-4.5f, 20.0f}, {5.5f, -30.0f}, {-5.0f, 30.0f}};
  for (const Way& way : ways) {
    load(0);
    place({way.x, 0.0f, 23.0f}, way.yaw);
    stick(0.0f, 1.0f);
    float deepest = at().z;
    const bool done = runUntil(
        [&] {
          deepest = std::max(deepest, at().z);
          return GameConstants::currentGameState != GameState::GamePlay;
        },
        6.0f);
    stick(0.0f, 0.0f);
    EXPECT_TRUE(done && GameConstants::currentGameState == GameState::LevelCompleted)
        << "from x " << way.x << " along " << way.yaw << " degrees: at " << at().x << ", " << at().z;
    EXPECT_LT(deepest, 28.0f) << "into the gateway from x " << way.x << " along " << way.yaw << " degrees";
  }
}

TEST_F(CastleWalk, TheInnerGateOpensWhenTheHeroWalksIntoIt) {
  load(2);
  auto* door = object("Level2/Gatehouse/LockupGate").getComponent<Door>();
  ASSERT_NE(door, nullptr);
  place({0.0f, 0.0f, 24.0f}, 0.0f);
  stick(0.0f, 1.0f);
  ASSERT_TRUE(runUntil([&] { return door->isGateOpen; }, 4.0f)) << "stopped at z " << at().z;
  ASSERT_TRUE(runUntil([&] { return at().z > 33.0f; }, 6.0f)) << "the open gate lets the hero through; at z " << at().z;
}

// The other way up: the ivy on the east breach is climbed from the fields and pulled up onto.
TEST_F(CastleWalk, TheIvyFaceIsClimbedOntoTheWallWalk) {
  load(1);
  const glm::vec3 face = object("Level1/IvyFace").transform().position();
  place(face + glm::vec3(0.0f, 0.0f, -1.0f), 0.0f);
  run(0.3f);
  stick(0.0f, 1.0f);
  press("Climb");
  frames(1);
  ASSERT_EQ(hero->baseState, HeroCtrl::BaseState::Climb) << "the face is grabbed from the ground";
  ASSERT_TRUE(runUntil([&] { return hero->climbState == HeroCtrl::ClimbState::Edge; }, 8.0f)) << "never at the top";
  stick(0.0f, 0.0f);
  run(0.5f);
  press("Climb");
  frames(1);
  ASSERT_TRUE(runUntil([&] { return hero->baseState == HeroCtrl::BaseState::Base; }, 3.0f)) << "no pull-up";
  run(0.5f);
  EXPECT_NEAR(heroPosition().y, 6.0f, 0.1f) << "standing on the wall walk";
}

// A lookout watches the walk, not the ground 6 m below him: the hero passes under him unseen.
TEST_F(CastleWalk, TheLookoutsDoNotSeeTheHeroAtTheFootOfTheWall) {
  load(1, true);
  const glm::vec3 lookout = object("Level1/LookoutWest").transform().position();
  place({lookout.x - 4.0f, 0.0f, -2.3f}, 90.0f);
  stick(0.0f, 1.0f);
  EXPECT_TRUE(runUntil([&] { return heroPosition().x > lookout.x + 4.0f; }, 8.0f)) << "the hero walks past below him";
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);
  EXPECT_FALSE(object("Level1/LookoutWest").getComponent<EnemyAI>()->isStartTracking);
}

// The outer walls' lesson: from the wall walk, out of their sight, an arrow takes each lookout;
// with two arrow kills the checkpoint inside completes the level.
TEST_F(CastleWalk, ArrowsAlongTheWallWalkTakeTheLookoutsAndTheCheckpointCompletes) {
  load(1, true);
  auto shoot = [&](const char* lookout, glm::vec3 from) {
    SCOPED_TRACE(lookout);
    auto* ai = object(std::string("Level1/") + lookout).getComponent<EnemyAI>();
    ASSERT_NE(ai, nullptr);
    place(from, 90.0f);
    if (hero->weaponState != HeroCtrl::WeaponState::Bow) {
      press("SelectWeapon");
      run(0.4f);
      press("SelectWeapon");
      run(1.0f);
    }
    ASSERT_EQ(hero->weaponState, HeroCtrl::WeaponState::Bow);
    press("Punch");
    EXPECT_TRUE(runUntil([&] { return ai->isDied; }, 3.0f)) << "the arrow missed";
    EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay) << "shot before he noticed the hero";
  };
  shoot("LookoutWest", {-24.0f, 6.05f, 0.0f});
  shoot("LookoutEast", {object("Level1/LookoutEast").transform().position().x - 9.0f, 6.05f, 0.0f});
  EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter, 2);
  place(object("Level1/WallRing").transform().position() + glm::vec3(0.0f, 0.05f, -2.5f), 0.0f);
  stick(0.0f, 1.0f);
  EXPECT_TRUE(runUntil([&] { return GameConstants::currentGameState == GameState::LevelCompleted; }, 3.0f));
}

}  // namespace
