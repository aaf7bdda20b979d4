/*
 * Checks the hero controller's rules without playing the game. The pure rules (landing counter,
 * footstep pitch, rest angle, aim pick) are called as static functions on tables of inputs. The
 * step tests take a rigged hero, set the request flags that input would set, put the animator into
 * a named state, call `_Base`, `_Combat` or `_PhysX` directly, and read back animator flags,
 * stocks, modes and velocity. The state and flags must be in place before the call, because the
 * step decides from both. Effects that come later, such as a model swap or an arrow leaving, need
 * `run` to let time pass.
 */
#include "hero/hero_ctrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hero/hero_rig.h"

namespace {

using hero_test::HeroRig;
using BS = HeroCtrl::BaseState;
using WS = HeroCtrl::WeaponState;

// One counter serves both phases. In the air it must pass 0.2 s to grant CanLand and stops growing
// above 0.3 s; on the ground it restarts if CanLand is set and otherwise counts on to 0.4 s.
TEST(HeroLandingCounter, CanLandTurnsTrueAfterPointTwoInTheAirAndPointFourOnTheGround) {
  struct Case {
    bool grounded;
    bool canLand;
    float time;
    bool expectCanLand;
    float expectTime;
  };
  const Case cases[] = {
      {false, false, 0.0f, false, 0.02f},  // first step in the air
      {false, false, 0.19f, true, 0.21f},  // past 0.2 s in the air
      {false, true, 0.31f, true, 0.31f},   // above 0.3 s nothing changes
      {false, false, 0.31f, false, 0.31f},
      {true, true, 0.25f, true, 0.0f},    // landed with CanLand: the counter restarts
      {true, false, 0.0f, false, 0.02f},  // a short hop: CanLand stays false on the ground...
      {true, false, 0.39f, true, 0.41f},  // ...until 0.4 s on the ground
  };
  for (const Case& c : cases) {
    // The counter returns the new CanLand and updates the time through its argument, so it gets a
    // copy of the const case's value.
    float t = c.time;
    EXPECT_EQ(HeroCtrl::landingCounter(c.grounded, c.canLand, t, 0.02f), c.expectCanLand)
        << c.grounded << " " << c.time;
    EXPECT_NEAR(t, c.expectTime, 1e-6f);
  }
}

// The air time is carried over to the ground, because `t` is not reset in between. A hop of 0.18 s
// therefore waits 11 steps for CanLand, not the 20 that 0.4 s would take from zero.
TEST(HeroLandingCounter, AHopShorterThanPointTwoLandsWithoutCanLand) {
  float t = 0.0f;
  bool canLand = false;
  for (int i = 0; i < 9; ++i) canLand = HeroCtrl::landingCounter(false, canLand, t, 0.02f);  // 0.18 s
  EXPECT_FALSE(canLand);
  int stepsOnGround = 0;
  while (!canLand) {
    canLand = HeroCtrl::landingCounter(true, canLand, t, 0.02f);
    ++stepsOnGround;
  }
  // The sum lands right on the 0.4 limit, so float rounding takes part in this count; another step
  // length or order of additions may shift it by one.
  EXPECT_EQ(stepsOnGround, 11);  // 0.18 + 11 × 0.02 reaches 0.4
}

TEST(HeroRules, FootstepPitchAndRagdollRestAngle) {
  EXPECT_FLOAT_EQ(HeroCtrl::footstepPitch(0, 0), 0.0f);
  // The two inputs have opposite signs and still add up to 2 instead of cancelling, so moving
  // diagonally does not silence the pitch.
  EXPECT_NEAR(HeroCtrl::footstepPitch(1, -1), 2.0f / 1.8f, 1e-6f);
  // A level forward axis gives 45 degrees and one pointing straight down gives 0. The ragdoll step
  // compares this angle with its limit to choose the get-up.
  EXPECT_NEAR(HeroCtrl::restAngle({0, 0, 1}, {0, 1, 0}), 45.0f, 1e-4f);
  EXPECT_NEAR(HeroCtrl::restAngle({0, -1, 0}, {0, 1, 0}), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(HeroCtrl::restAngle({0, 1, 0}, {0, 1, 0}), 0.0f);  // zero-length difference
}

// Googletest builds a new fixture for each test, so the rig's flags, stocks and modes start afresh
// there. Within one test they carry over from step to step, and several tests below depend on
// that.
class HeroSteps : public ::testing::Test, public HeroRig {};

// The body calls no set-up of its own: the values it reads are already there once the fixture has
// been built.
TEST_F(HeroSteps, SetUpTakesHealthStartPositionAndHidesTheStowedModels) {
  EXPECT_EQ(ctrl->totalHealth, 100);
  EXPECT_EQ(ctrl->a, anim);
  EXPECT_EQ(ctrl->rb, rb);
  EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
  EXPECT_TRUE(kb::Physics::layerCollisionIgnored(8, 9));
  EXPECT_FALSE(shown(ctrl->weapons.sword_Holster));
  EXPECT_FALSE(shown(ctrl->weapons.sword_Holster->parent()));  // the scabbard
  EXPECT_FALSE(shown(ctrl->weapons.bow_Quiver));
  EXPECT_TRUE(ctrl->grounded);  // the floor lies within the grounded ray
}

// The limit lies between the 0.6 and 0.8 cases: past it, a released button ends the chain. Punch2
// lowers the flag even while the button is held, and a state outside the chain leaves it alone.
TEST_F(HeroSteps, PunchChainKeepsAttack1WhileHeldAndLowersItAfterSeventyPercent) {
  struct Case {
    const char* state;
    float time;
    bool held;
    bool expectAttack1;
  };
  const Case cases[] = {
      {"PunchCombo.Punch1", 0.8f, true, true},
      {"PunchCombo.Punch1", 0.8f, false, false},
      {"PunchCombo.Punch1", 0.6f, false, true},
      {"PunchCombo.Punch2", 0.1f, true, false},
      {"Idle", 0.9f, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.time));
    // An earlier case may have lowered the flag, so it is raised again before each step; otherwise
    // a false result would prove nothing.
    anim->setBool("Attack1", true);
    playState(c.state, c.time);
    // Without a fresh press the step cannot start a new punch, so the held flag alone decides
    // whether the chain goes on.
    ctrl->doAtk1Down = false;
    ctrl->doAtk1 = c.held;
    ctrl->_Base();
    EXPECT_EQ(anim->getBool("Attack1"), c.expectAttack1);
  }
}

TEST_F(HeroSteps, KickChainWorksLikeThePunchChain) {
  anim->setBool("Attack2", true);
  playState("KickCombo.Kick1", 0.75f);
  ctrl->doAtk2 = true;
  ctrl->_Base();
  EXPECT_TRUE(anim->getBool("Attack2"));
  // The state stays at Kick1 past the limit; just the button changes, so the lowered flag comes
  // from the release.
  ctrl->doAtk2 = false;
  ctrl->_Base();
  EXPECT_FALSE(anim->getBool("Attack2"));
  anim->setBool("Attack2", true);
  playState("KickCombo.Kick2", 0.0f);
  ctrl->doAtk2 = true;
  ctrl->_Base();
  EXPECT_FALSE(anim->getBool("Attack2"));
}

// At 0.2 the chain rule would not lower Attack1, and the button is held as well, so the false
// value shows that the press itself was refused. The kick is judged separately and goes through.
TEST_F(HeroSteps, APunchDuringTheFirstPunchIsRefusedButTheSameStepMayKick) {
  playState("PunchCombo.Punch1", 0.2f);
  anim->setBool("Walking", true);
  ctrl->doAtk1Down = ctrl->doAtk1 = true;
  ctrl->doAtk2Down = true;
  ctrl->_Base();
  EXPECT_FALSE(anim->getBool("Attack1"));
  EXPECT_TRUE(anim->getBool("Attack2"));
  EXPECT_FALSE(anim->getBool("Walking"));  // a strike resets the gait
}

// The chosen weapon and the mode are separate: with a sword chosen but not drawn, the hero is in
// Base mode and still may not punch.
TEST_F(HeroSteps, BareHandStrikesNeedNoWeaponChosen) {
  ctrl->weaponState = WS::Sword;  // chosen but stowed: Base mode
  ctrl->doAtk1Down = true;
  ctrl->_Base();
  EXPECT_FALSE(anim->getBool("Attack1"));
}

// Attack1 drives the left combo and Attack2 the right one. The cases at 0.39 and 0.41 bracket the
// limit of 0.4, and slash2.5 and slash5 end their chains from time 0 even with the button held.
TEST_F(HeroSteps, SwordChainsLowerTheirAttackPastFortyPercentOrOnTheLastSlash) {
  ctrl->baseState = BS::Combat;
  ctrl->weaponState = WS::Sword;
  struct Case {
    const char* state;
    float time;
    bool held;
    const char* param;
    bool expect;
  };
  const Case cases[] = {
      {"SwordCombo_L.slash1", 0.5f, false, "Attack1", false}, {"SwordCombo_L.slash2", 0.5f, true, "Attack1", true},
      {"SwordCombo_L.slash1", 0.3f, false, "Attack1", true},  {"SwordCombo_L.slash2.5", 0.0f, true, "Attack1", false},
      {"SwordCombo_R.slash3", 0.5f, false, "Attack2", false}, {"SwordCombo_R.slash4", 0.41f, true, "Attack2", true},
      {"SwordCombo_R.slash4", 0.39f, false, "Attack2", true}, {"SwordCombo_R.slash5", 0.0f, true, "Attack2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.time));
    anim->setBool(c.param, true);
    playState(c.state, c.time);
    ctrl->doAtk1 = ctrl->doAtk2 = c.held;
    ctrl->_Combat();
    EXPECT_EQ(anim->getBool(c.param), c.expect);
  }
}

// `isArrowReleased` is true from the press until the arrow has left, so it marks a shot under way.
// `maxArrowContains` is the stock that remains, not a limit.
TEST_F(HeroSteps, TheBowShotTakesTheArrowOneSecondAfterThePress) {
  ctrl->baseState = BS::Combat;
  ctrl->weaponState = WS::Bow;
  // The test owns the template and the controller gets a plain pointer, so the template has to
  // live until the delayed shot has been spawned.
  auto arrow = std::make_unique<kb::Template>();
  arrow->createObject("ArrowShot");
  ctrl->Arrow = arrow.get();
  ctrl->ArrowPosition = world.spawn("ArrowPosition", heroObj);
  ctrl->doAtk1Down = true;
  ctrl->_Combat();
  EXPECT_TRUE(anim->getBool("Attack1"));
  EXPECT_TRUE(ctrl->isArrowReleased);
  run(0.2f);
  EXPECT_TRUE(shown(ctrl->weapons.bow_Arrow));  // nocked
  // This brings the time to 0.96 s, just short of the shot; the next 0.06 s carry it to 1.02 s,
  // past the one-second mark.
  run(0.76f);
  EXPECT_EQ(ctrl->maxArrowContains, 5);
  EXPECT_EQ(world.find("ArrowShot"), nullptr);
  run(0.06f);
  EXPECT_EQ(ctrl->maxArrowContains, 4);
  EXPECT_FALSE(ctrl->isArrowReleased);
  EXPECT_FALSE(shown(ctrl->weapons.bow_Arrow));
  EXPECT_NE(world.find("ArrowShot"), nullptr);
}

TEST_F(HeroSteps, ABowShotWithoutArrowsIsRefusedAndOneUnderWayFiresNoSecond) {
  ctrl->baseState = BS::Combat;
  ctrl->weaponState = WS::Bow;
  ctrl->maxArrowContains = 0;
  ctrl->doAtk1Down = true;
  ctrl->_Combat();
  EXPECT_FALSE(anim->getBool("Attack1"));
  EXPECT_FALSE(ctrl->doAtk1Down);
  EXPECT_FALSE(ctrl->isArrowReleased);

  ctrl->maxArrowContains = 2;
  // Set by hand, the flag has no pending shot behind it. An arrow missing after 1.2 s could
  // therefore only come from the second press, which still raises the animation flag.
  ctrl->isArrowReleased = true;  // a shot under way
  ctrl->doAtk1Down = true;
  ctrl->_Combat();
  EXPECT_TRUE(anim->getBool("Attack1"));
  run(1.2f);
  EXPECT_EQ(ctrl->maxArrowContains, 2);
}

// Unlike the bow, the throw takes its star from the stock in the step of the press, while the star
// itself appears later. The busy flag outlasts the spawn and is down again by 0.62 s.
TEST_F(HeroSteps, ShurikenThrowTakesOneAtOnceAndRefusesWithAnEmptyStock) {
  auto star = std::make_unique<kb::Template>();
  star->createObject("Star");
  ctrl->weapons.surrikens = star.get();
  ctrl->surrikenHandPosition = world.spawn("Hand", heroObj);
  ctrl->maxSurrikenContains = 1;
  ctrl->doThrow = true;
  ctrl->_Base();
  EXPECT_EQ(ctrl->maxSurrikenContains, 0);
  EXPECT_TRUE(ctrl->isSurrikenThrow);
  EXPECT_TRUE(anim->getBool("Throw"));
  run(0.32f);
  EXPECT_NE(world.find("Star"), nullptr);
  EXPECT_TRUE(ctrl->isSurrikenThrow);
  run(0.3f);
  EXPECT_FALSE(ctrl->isSurrikenThrow);

  // The flag is raised by hand to show that a refusal also lowers it. The first throw is over by
  // now, so the empty stock is the reason.
  anim->setBool("Throw", true);
  ctrl->doThrow = true;
  ctrl->_Base();
  EXPECT_FALSE(ctrl->doThrow);
  EXPECT_FALSE(anim->getBool("Throw"));
  EXPECT_EQ(ctrl->maxSurrikenContains, 0);
}

// `doJumpDown` is raised once and stays set for the whole test, so each later call sees the same
// request and differs in state, `canJump` or mode.
TEST_F(HeroSteps, JumpGivesUpwardSpeedExceptDuringJumpLandOrLedgeJump) {
  ctrl->doJumpDown = true;
  ctrl->_Base();
  EXPECT_TRUE(anim->getBool("Jump"));
  EXPECT_NEAR(rb->velocity().y, 4.0f, 1e-4f);

  rb->setVelocity({0, 0, 0});
  playState("Air.Land");
  anim->setBool("Jump", false);
  ctrl->_Base();
  EXPECT_FALSE(anim->getBool("Jump"));

  playState("Air.LedgeJump");
  ctrl->_Base();  // raised, then lowered again by the bookkeeping of the same step
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f);
  ctrl->canJump = false;
  playState("Idle");
  ctrl->_Base();
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f);
  ctrl->baseState = BS::Combat;  // the armed jump ignores canJump
  ctrl->_Combat();
  EXPECT_NEAR(rb->velocity().y, 4.0f, 1e-4f);
}

// The toggle looks at the state being played, not at the flag: the same request raises Walking
// from another state and lowers it in WalkTree. Sprinting and Walking exclude each other, so
// raising one clears the other.
TEST_F(HeroSteps, GaitToggleSwitchesOnAndBackByStateName) {
  ctrl->doWalk = true;
  ctrl->_Base();
  EXPECT_TRUE(anim->getBool("Walking"));
  playState("WalkTree.TreeW");
  ctrl->_Base();
  EXPECT_FALSE(anim->getBool("Walking"));
  ctrl->doWalk = false;
  ctrl->doSprint = true;
  anim->setBool("Walking", true);
  ctrl->_Base();
  EXPECT_TRUE(anim->getBool("Sprinting"));
  EXPECT_FALSE(anim->getBool("Walking"));
}

TEST_F(HeroSteps, WeaponCycleRunsNoneSwordBowNoneWithItsTimings) {
  // Base → Sword: chosen and in Combat at once, the model swap 0.3 s later.
  ctrl->doCombat = true;
  ctrl->_Base();
  EXPECT_EQ(ctrl->weaponState, WS::Sword);
  EXPECT_EQ(ctrl->baseState, BS::Combat);
  EXPECT_TRUE(anim->getBool("Sword"));
  EXPECT_FALSE(ctrl->canDrawHolster);
  EXPECT_TRUE(shown(ctrl->weapons.sword_Holster));
  run(0.32f);
  EXPECT_TRUE(ctrl->canDrawHolster);
  EXPECT_TRUE(shown(ctrl->weapons.sword_Hand));
  EXPECT_FALSE(shown(ctrl->weapons.sword_Holster));

  // Combat → stow (0.3 s) → Base → 0.65 s → Bow drawn.
  ctrl->doCombat = true;
  ctrl->_Combat();
  EXPECT_EQ(ctrl->baseState, BS::Base);
  EXPECT_FALSE(anim->getBool("Sword"));
  // The mode falls back to Base at once, but the choice changes only after 0.65 s: at 0.6 s it is
  // still the sword, at 0.68 s the bow.
  run(0.6f);
  EXPECT_EQ(ctrl->weaponState, WS::Sword);
  run(0.08f);
  EXPECT_EQ(ctrl->weaponState, WS::Bow);
  EXPECT_EQ(ctrl->baseState, BS::Combat);
  EXPECT_TRUE(anim->getBool("Bow"));
  EXPECT_TRUE(shown(ctrl->weapons.bow_Quiver));
  // Gives the bow's draw time to finish, as the sword's did above, before the next press.
  run(0.32f);

  // Combat with the bow → stow (0.6 s) → wraps to None and stays bare-handed in Base.
  ctrl->doCombat = true;
  ctrl->_Combat();
  ctrl->doCombat = true;  // a second press while the stow runs is ignored
  ctrl->_Base();
  EXPECT_EQ(ctrl->weaponState, WS::Bow);
  run(0.7f);
  EXPECT_EQ(ctrl->weaponState, WS::None);
  EXPECT_EQ(ctrl->baseState, BS::Base);
  EXPECT_FALSE(anim->getBool("Bow"));
}

// The search passes over weapons whose holster is null and wraps round to None, which needs no
// holster. With no holsters left it has to end at None.
TEST_F(HeroSteps, NextWeaponSkipsMissingHolstersAndActsOnlyInBase) {
  ctrl->weapons.sword_Holster = nullptr;
  ctrl->NextWeapon();
  EXPECT_EQ(ctrl->weaponState, WS::Bow);
  ctrl->NextWeapon();
  EXPECT_EQ(ctrl->weaponState, WS::None);  // rifle and pistol have no holster here
  ctrl->weapons.bow_Holster = nullptr;
  ctrl->NextWeapon();
  EXPECT_EQ(ctrl->weaponState, WS::None);
  ctrl->baseState = BS::Combat;
  // Any non-null object will do as a holster here. With the bow available again, the Combat mode
  // is what keeps the choice at None.
  ctrl->weapons.bow_Holster = ctrl->weapons.bow_Hand;
  ctrl->NextWeapon();
  EXPECT_EQ(ctrl->weaponState, WS::None);
}

TEST_F(HeroSteps, OutsideGamePlayTheStepOnlyMutesAndKeepsTheRequests) {
  // 0.5 differs from the axis value of 1.0 set below, so a step that read the stick while paused
  // would show.
  ctrl->h = 0.5f;
  ctrl->doAtk1 = true;
  GameConstants::currentGameState = GameState::LevelPaused;
  input.setVirtualAxis("Horizontal", 1.0f);
  run(0.1f);
  EXPECT_FLOAT_EQ(ctrl->h, 0.5f);
  EXPECT_TRUE(ctrl->doAtk1);
  // The game state is static and shared with other tests, so it has to return to GamePlay.
  GameConstants::currentGameState = GameState::GamePlay;
  run(0.04f);
  EXPECT_FLOAT_EQ(ctrl->h, 1.0f);
  EXPECT_FALSE(ctrl->doAtk1);
}

// The root bone hangs below the hero, so moving the hero onto it would drag the bone along; the
// step must put the bone back, and both end at the same point.
TEST_F(HeroSteps, RagdollStepKeepsTheHeroWithTheRootBoneAndPicksTheGetUpByItsAngle) {
  ctrl->baseState = BS::PhysX;
  kb::Transform* root = ctrl->rootBone;
  root->setPosition({1.0f, 0.3f, 2.0f});
  root->setRotation(kb::eulerToQuat({0, 0, 0}));  // lying face level: forward horizontal
  ctrl->_PhysX();
  EXPECT_NEAR(glm::distance(heroObj->transform().position(), glm::vec3(1.0f, 0.3f, 2.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(root->position(), glm::vec3(1.0f, 0.3f, 2.0f)), 0.0f, 1e-4f);
  EXPECT_EQ(anim->getInteger("RandomM"), 0);       // 45 degrees: the second get-up
  root->setRotation(kb::eulerToQuat({90, 0, 0}));  // forward pointing down
  ctrl->_PhysX();
  EXPECT_EQ(anim->getInteger("RandomM"), 1);

  // Still sliding: no get-up unless "Climb" is pressed.
  kb::SceneObject* pelvis = world.createObject("Pelvis", heroObj);
  auto& body = pelvis->addComponent<kb::RigidBody>();
  body.setUseGravity(false);
  world.activate(*pelvis);
  body.setVelocity({2, 0, 0});
  ctrl->rootBone = &pelvis->transform();
  // Neither get-up writes 7, so finding it unchanged proves that no get-up was chosen.
  anim->setInteger("RandomM", 7);
  ctrl->doClimb = false;
  ctrl->_PhysX();
  EXPECT_EQ(anim->getInteger("RandomM"), 7);
}

}  // namespace

// The result is an index into `guards`, or -1 for none. Distance is measured on the ground plane:
// the guard at (0, 2.5, 3) is about 3.9 m away in space but 3 m on the flat, so he is within 3.5.
// A guard at the hero's own spot gives no direction and is still picked.
TEST(HeroSoftAim, AStrikeTurnsToTheNearestGuardWithinReachAndSixtyDegrees) {
  // The hero at the origin facing +z; reach 3.5 m, 60 degrees either side.
  struct Case {
    const char* what;
    std::vector<glm::vec3> guards;
    int picked;
  };
  const Case cases[] = {
      {"none about", {}, -1},
      {"straight ahead", {{0, 0, 2}}, 0},
      {"the nearer of two ahead", {{0.5f, 0, 3}, {-1, 0, 1.5f}}, 1},
      {"just inside the cone", {{std::sin(glm::radians(58.0f)) * 2, 0, std::cos(glm::radians(58.0f)) * 2}}, 0},
      {"just outside it", {{std::sin(glm::radians(62.0f)) * 2, 0, std::cos(glm::radians(62.0f)) * 2}}, -1},
      {"behind him, though nearest", {{0, 0, -1}, {0.5f, 0, 3}}, 1},
      {"beyond reach", {{0, 0, 3.6f}}, -1},
      {"height does not count", {{0, 2.5f, 3}}, 0},
      {"standing on him", {{0, 0, 0}}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HeroCtrl::softAimPick({0, 0, 0}, {0, 0, 1}, c.guards, 3.5f, 60.0f), c.picked) << c.what;
}
