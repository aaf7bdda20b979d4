/*
 * Gives each test a freshly installed engine over the shipped data, with the static game values
 * reset first, and leaves loading a scene to the test.
 */
#include "support/level_world.h"

#include "app/engine_setup.h"
#include "engine/anim/anim.h"
#include "engine/nav/nav.h"
#include "state/game_constants.h"

namespace kbtest {

void LevelWorld::SetUpTestSuite() { app::registerAllTypes(); }

void LevelWorld::SetUp() {
  GameConstants::resetToInitialValues();
  app::EngineSetup setup;
  setup.dataDir = KB_SOURCE_DIR "/data";
  app::installEngine(w, setup);
  nav = w.service<kb::NavSystem>();
}

void LevelWorld::TearDown() {
  w.unloadScene();
  kb::uninstallAnimation(w);
}

}  // namespace kbtest
