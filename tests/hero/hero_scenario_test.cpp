// The shipped hero on open ground, driven through the input service as a player would: he walks
// on the animation's root motion, cycles his weapons and shoots an arrow that leaves 1.0 s after
// the press.
#include <gtest/gtest.h>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "hero/hero.h"
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"
#include "hero/hero_floor_world.h"
#include "state/game_constants.h"
#include "state/ring.h"

namespace {

class HeroScenario : public ::testing::Test, public hero_test::HeroFloorWorld {
 protected:
  static void SetUpTestSuite() { registerTypes(); }
  HeroScenario() : HeroFloorWorld(200.0f) {
    hero = spawn("Hero");
    ctrl = hero->getComponent<HeroCtrl>();
    frames(10);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 50);
  }
  // A press as the input script makes it: down for one frame, up the next.
  void press(const char* button) {
    input.setVirtualButton(button, true, kb::InputSource::Script);
    frames(1);
    input.setVirtualButton(button, false, kb::InputSource::Script);
  }
  int countNamed(const std::string& name) const {
    int n = 0;
    for (const auto& o : world.objects())
      if (o->isLive() && !o->isDestroyed() && o->name() == name) ++n;
    return n;
  }

  kb::SceneObject* hero = nullptr;
  HeroCtrl* ctrl = nullptr;
};

TEST_F(HeroScenario, TheStickWalksTheHeroForwardOnRootMotion) {
  const glm::vec3 start = hero->transform().position();
  input.setVirtualAxis("Vertical", 1.0f, kb::InputSource::Script);
  frames(100);  // 2 s
  input.setVirtualAxis("Vertical", 0.0f, kb::InputSource::Script);
  const glm::vec3 moved = hero->transform().position() - start;
  EXPECT_GT(moved.z, 1.5f);
  EXPECT_LT(std::abs(moved.x), 0.5f);
  EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.15f);  // stays on the ground
  EXPECT_TRUE(ctrl->grounded);
  EXPECT_EQ(hero->getComponent<HeroCamera>()->camState, HeroCamera::CameraState::ThirdPerson);
  frames(5);
  EXPECT_EQ(hero->getComponent<HeroCamera>()->camState, HeroCamera::CameraState::Orbit);  // standing still
}

TEST_F(HeroScenario, TheBowShotTakesTheArrowOneSecondAfterThePress) {
  press("SelectWeapon");  // None → Sword
  EXPECT_EQ(ctrl->weaponState, HeroCtrl::WeaponState::Sword);
  EXPECT_EQ(ctrl->baseState, HeroCtrl::BaseState::Combat);
  frames(20);
  press("SelectWeapon");  // stow the sword, 0.65 s later draw the bow
  EXPECT_EQ(ctrl->baseState, HeroCtrl::BaseState::Base);
  frames(40);
  EXPECT_EQ(ctrl->weaponState, HeroCtrl::WeaponState::Bow);
  EXPECT_EQ(ctrl->baseState, HeroCtrl::BaseState::Combat);
  frames(20);

  press("Punch");
  const double pressedAt = world.time();
  EXPECT_TRUE(ctrl->isArrowReleased);
  double leftAt = -1.0;
  for (int i = 0; i < 80 && leftAt < 0.0; ++i) {
    frames(1);
    if (ctrl->maxArrowContains == 4) leftAt = world.time();
  }
  ASSERT_GT(leftAt, 0.0);
  EXPECT_NEAR(leftAt - pressedAt, 1.0, 0.021);
  EXPECT_EQ(countNamed("Arrow"), 1);
  frames(25);
  EXPECT_EQ(ctrl->maxArrowContains, 4);
  EXPECT_FALSE(ctrl->isArrowReleased);
}

TEST_F(HeroScenario, ThreeThrowsSpendThreeShurikens) {
  for (int i = 0; i < 3; ++i) {
    press("Throw");
    frames(40);  // the throw takes 0.6 s before the next may start
  }
  EXPECT_EQ(ctrl->maxSurrikenContains, 2);
  EXPECT_EQ(countNamed("Shuriken"), 3);
}

TEST_F(HeroScenario, WalkingIntoAPickUpAndTheCheckpointAddsTenArrowsAndEndsLevelZero) {
  auto trigger = [&](const char* name, glm::vec3 at) {
    kb::SceneObject* o = world.createObject(name);
    o->transform().setPosition(at);
    auto& sphere = o->addComponent<kb::SphereCollider>();
    sphere.setRadius(0.8f);
    sphere.setTrigger(true);
    world.activate(*o);
    return o;
  };
  trigger("Arrows", {0, 1, 2.5f});
  kb::SceneObject* ring = trigger("Ring", {0, 1, 6});
  ring->addComponent<Ring>();
  input.setVirtualAxis("Vertical", 1.0f, kb::InputSource::Script);
  for (int i = 0; i < 400 && GameConstants::currentGameState == GameState::GamePlay; ++i) frames(1);
  EXPECT_EQ(ctrl->maxArrowContains, 15);
  EXPECT_EQ(countNamed("Arrows"), 0);  // picked up once
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelCompleted);
  EXPECT_TRUE(ctrl->rb->isKinematic());  // frozen at the checkpoint
}

}  // namespace
