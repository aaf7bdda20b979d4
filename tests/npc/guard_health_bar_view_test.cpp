// A guard's health bar follows his fight: hidden while he has not noticed the hero, full from the
// moment he does, shrinking with his wounds, gone when he gives up the chase or dies.
#include "npc/guard_health_bar_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "guard_world.h"
#include "npc/enemy_ai.h"
#include "state/game_constants.h"

namespace {

// Puts one real guard in a small world and moves the hero in and out of his sight, then steps
// frames and reads the guard's own bar object. The hero starts 50 m off, so each test begins
// unnoticed.
class GuardHealthBarViewTest : public npc_test::GuardWorld {
 protected:
  void SetUp() override {
    // Runs first because it fills the clips that addClips hands to the guard below.
    GuardWorld::SetUp();
    heroObj = &spawnHero(world, {0, 0, 50}).object();

    kb::SceneObject* root = barTemplate.createObject("GuardHealthBar");
    // The tests read only z, which starts at 1 and shrinks with the health left.
    barTemplate.createObject("Fill", root)->transform().setLocalScale({2, 2, 1});

    kb::SceneObject* g = world.createObject("Guard");
    g->setTag("Enemy");
    g->addComponent<kb::RigidBody>().setUseGravity(false);
    g->addComponent<kb::BoxCollider>();
    addClips(g->addComponent<kb::ClipPlayer>());
    guard = &g->addComponent<EnemyAI>();
    // Sight range and bar template are set before activation, so the guard's first frame already
    // has them.
    guard->rangeDistance = 3.0f;
    guard->healthBar = &barTemplate;
    g->addComponent<GuardHealthBarView>();
    world.activate(*g);
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
  }
  // A bar that was never made and one that is switched off both count as not shown.
  bool barShown() const {
    kb::SceneObject* bar = guard->healthBarObject();
    return bar && bar->activeInHierarchy();
  }

  kb::World world;
  kb::Template barTemplate;
  kb::SceneObject* heroObj = nullptr;
  EnemyAI* guard = nullptr;
};

TEST_F(GuardHealthBarViewTest, ShownFromTheNoticeToTheEndOfTheChase) {
  EXPECT_EQ(guard->healthBarObject(), nullptr) << "no bar before the guard has seen the hero";
  heroObj->transform().setPosition({0, 0, 2});  // within his sight of 3 m
  frames(1);
  // Asserted, so that the test stops here rather than reach through a missing fill below.
  ASSERT_TRUE(guard->isStartTracking);
  EXPECT_TRUE(barShown()) << "the bar comes with the notice, in the same frame";
  EXPECT_FLOAT_EQ(guard->healthBarFill()->transform().localScale().z, 1.0f) << "full before any wound";

  // No frame runs before the checks, so GotHit itself must shrink the fill: 30 off a full 100
  // leaves 0.7.
  guard->GotHit(30, false, false);
  int bars = 0;
  for (kb::Transform* c : guard->transform().children()) bars += c->object().name() == "GuardHealthBar";
  EXPECT_EQ(bars, 1) << "the first wound makes no second bar";
  EXPECT_NEAR(guard->healthBarFill()->transform().localScale().z, 0.7f, 1e-5f);
  EXPECT_TRUE(barShown());

  // More than the 70 left, so this blow kills.
  guard->GotHit(100, false, false);
  frames(1);
  EXPECT_TRUE(guard->isDied);
  EXPECT_FALSE(barShown()) << "a dead guard's bar is gone";
}

TEST_F(GuardHealthBarViewTest, HiddenOnceTheGuardGivesUp) {
  heroObj->transform().setPosition({0, 0, 2});
  frames(1);
  ASSERT_TRUE(barShown());
  heroObj->transform().setPosition({0, 0, 30});  // far beyond 1.5 times his sight
  frames(3);
  ASSERT_FALSE(guard->isStartTracking) << "the guard should have given up the chase";
  EXPECT_FALSE(barShown());
  heroObj->transform().setPosition({0, 0, 2});
  frames(1);
  EXPECT_TRUE(barShown()) << "noticed again, the same bar shows again";
}

}  // namespace
