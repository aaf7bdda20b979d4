#pragma once
// LevelWorld: a fixture holding the whole engine as the game installs it, over the shipped data, in
// which a test loads the gameplay scene (or the arena) at a level. The game state starts from its
// initial values in every test; the scene is unloaded before the world goes.
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace kb {
class NavSystem;
}

namespace kbtest {

class LevelWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  kb::World w;
  kb::NavSystem* nav = nullptr;
};

}  // namespace kbtest
