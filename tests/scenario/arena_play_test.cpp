// The arena fixture the movement scenarios stand on: the hero is placed where a test wants him,
// facing where it wants, and walks from there along his facing.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "hero/hero_ctrl.h"
#include "support/arena_play.h"

namespace {

class ArenaPlayTest : public kbtest::ArenaPlay {};

TEST_F(ArenaPlayTest, APlacedHeroStandsThereAndWalksAlongHisFacing) {
  place({-4, 0, -30}, 90.0f);  // facing +x
  run(0.5f);
  EXPECT_TRUE(hero->grounded);
  EXPECT_NEAR(heroPosition().y, 0.0f, 0.15f);
  EXPECT_NEAR(heroPosition().x, -4.0f, 0.3f);
  stick(0.0f, 1.0f);
  run(1.5f);
  stick(0.0f, 0.0f);
  EXPECT_GT(heroPosition().x, -3.0f) << "walked along +x";
  EXPECT_NEAR(heroPosition().z, -30.0f, 0.6f);
}

TEST_F(ArenaPlayTest, TheGuardsSleepUnlessKept) {
  for (kb::SceneObject* guard : w.findAllWithTag("Enemy")) EXPECT_FALSE(guard->activeSelf()) << guard->name();
  run(10.5f);
  EXPECT_TRUE(w.findAllWithTag("Enemy").empty()) << "no wave came out";
  load(0, true);
  EXPECT_FALSE(w.findAllWithTag("Enemy").empty());
  for (kb::SceneObject* guard : w.findAllWithTag("Enemy")) EXPECT_TRUE(guard->activeSelf()) << guard->name();
}

}  // namespace
