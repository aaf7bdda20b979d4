// The hero around the level flow: frozen at a checkpoint while its panel is open, and the bow's
// nocked arrow, which shows only while a shot is under way.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "hero/hero_ctrl.h"
#include "state/game_constants.h"
#include "support/arena_play.h"

namespace {

class LevelFlowHero : public kbtest::ArenaPlay {};

TEST_F(LevelFlowHero, AHeroFrozenByTheObjectivePanelStaysPutAndPlaysOnWhenItCloses) {
  // Level 5's checkpoint wants nine kills: entering it early opens the objective panel.
  load(5);
  place({0, 0, 35.5f}, 0.0f);
  stick(0, 1);
  ASSERT_TRUE(runUntil([] { return GameConstants::currentGameState == GameState::LevelObjective; }, 2.0f));
  stick(0, 0);  // the player lets go; the panel is up
  const glm::vec3 frozenAt = heroPosition();
  run(1.9f);
  EXPECT_NEAR(glm::distance(heroPosition(), frozenAt), 0.0f, 0.05f) << "a frozen hero is not walked by his animation";
  input->backKey();
  run(1.5f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay) << "the back key closed the panel";
  EXPECT_FALSE(heroObj->getComponent<kb::RigidBody>()->isKinematic());
  EXPECT_NE(hero->baseState, HeroCtrl::BaseState::PhysX) << "no fall, no ragdoll";
  EXPECT_TRUE(hero->grounded);
  EXPECT_LT(glm::distance(heroPosition(), frozenAt), 1.0f);
}

TEST_F(LevelFlowHero, ThePausedHeroIsNotWalkedEither) {
  place({0, 0, -20}, 0.0f);
  stick(0, 1);
  run(0.8f);
  input->backKey();  // pause
  run(0.1f);
  ASSERT_EQ(GameConstants::currentGameState, GameState::LevelPaused);
  const glm::vec3 pausedAt = heroPosition();
  run(2.0f);
  EXPECT_NEAR(glm::distance(heroPosition(), pausedAt), 0.0f, 0.05f);
}

TEST_F(LevelFlowHero, TheNockedArrowShowsOnlyDuringABowShot) {
  ASSERT_NE(hero->weapons.bow_Arrow, nullptr);
  kb::MeshRenderer* arrow = hero->weapons.bow_Arrow->getComponent<kb::MeshRenderer>();
  ASSERT_NE(arrow, nullptr);
  EXPECT_FALSE(arrow->enabled()) << "unarmed at the start";
  press("SelectWeapon");  // the sword
  run(1.0f);
  ASSERT_EQ(hero->weaponState, HeroCtrl::WeaponState::Sword);
  EXPECT_FALSE(arrow->enabled()) << "with the sword";
  press("SelectWeapon");  // the sword goes away and the bow comes out
  run(1.5f);
  ASSERT_EQ(hero->weaponState, HeroCtrl::WeaponState::Bow);
  EXPECT_FALSE(arrow->enabled()) << "the bow drawn, no shot yet";
  const int arrows = hero->maxArrowContains;
  press("Punch");
  run(0.5f);
  EXPECT_TRUE(arrow->enabled()) << "nocked while the shot is drawn";
  run(1.0f);
  EXPECT_EQ(hero->maxArrowContains, arrows - 1);
  EXPECT_FALSE(arrow->enabled()) << "gone with the arrow";
}

}  // namespace
