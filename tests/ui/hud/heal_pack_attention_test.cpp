// The shipped HUD's heal-pack button asks for attention as it shows (its animator rocks it) and
// rests upright at its normal size once the HUD stops the animation 3 s later.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/engine_setup.h"
#include "engine/anim/animator.h"
#include "engine/core/settings.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/button.h"
#include "state/game_constants.h"
#include "ui/hud/hud.h"

namespace {

// Builds the HUD from the data folder in a fresh world, calls showHealPackButton() and samples the
// button's z angle after each frame of 1/60 s. One of the first 60 frames must show a tilt above 5
// degrees; 150 more bring the total to 210 frames, 3.5 s, half a second past the stop. The store
// is a local of the test, so it is made current before the engine is installed and withdrawn once
// the scene is unloaded.
TEST(HealPackAttention, TheButtonRocksAsItShowsAndRestsAfterThreeSeconds) {
  const std::string dir = std::string(KB_BINARY_DIR) + "/test-heal-pack-attention";
  std::filesystem::remove_all(dir);
  kb::KeyValueStore store(dir);
  kb::KeyValueStore::setCurrent(&store);
  GameConstants::resetToInitialValues();
  kb::Settings::instance().clear();
  kb::World world;
  app::EngineSetup setup;
  setup.dataDir = KB_SOURCE_DIR "/data";
  app::installEngine(world, setup);
  kb::SceneObject* root = world.instantiate(*world.assets().get<kb::Template>("HUD"), {0, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(root, nullptr);
  HUD* hud = root->getComponent<HUD>();
  ASSERT_TRUE(hud && hud->healthRefillerBtn);
  kb::SceneObject& button = hud->healthRefillerBtn->object();
  ASSERT_NE(button.getComponent<kb::Animator>(), nullptr) << "no animator: no attention animation";
  world.frame(1.0f / 60.0f);
  hud->showHealPackButton();
  float widest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    world.frame(1.0f / 60.0f);
    float z = button.transform().localEulerAngles().z;
    // Brings an angle given as 0 to 360 back to a signed one: a tilt of 10 degrees the other way
    // reads 350, and 350 - 360 = -10. Without this an almost upright button at 359 would count as
    // the widest swing.
    if (z > 180.0f) z -= 360.0f;
    widest = std::max(widest, std::fabs(z));
  }
  EXPECT_GT(widest, 5.0f) << "degrees it rocked in its first second";
  for (int i = 0; i < 150; ++i) world.frame(1.0f / 60.0f);
  EXPECT_FALSE(button.getComponent<kb::Animator>()->enabled());
  EXPECT_NEAR(button.transform().localEulerAngles().z, 0.0f, 1e-3f);
  EXPECT_EQ(button.transform().localScale(), glm::vec3(1.0f));
  world.unloadScene();
  kb::KeyValueStore::setCurrent(nullptr);
}

}  // namespace
