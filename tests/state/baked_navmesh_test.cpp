// The navigation meshes baked under data/navmesh/ are those of the levels as they are now: every
// story level, the challenges on level 0's layout and the arena load their mesh from the bake, without a
// warning. A level changed without baking again fails here, naming the tool to run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "state/game_constants.h"
#include "support/level_world.h"

namespace {

class BakedNavMesh : public kbtest::LevelWorld {
 protected:
  std::vector<std::string> warnings;
  int sink = kb::Log::instance().addSink([this](const std::string& l) {
    if (kb::Log::isWarning(l)) warnings.push_back(l);
  });
  ~BakedNavMesh() override { kb::Log::instance().removeSink(sink); }

  void expectBaked(const std::string& what, const std::string& scene = GameConstants::GAMEPLAY_SCREEN) {
    SCOPED_TRACE(what);
    warnings.clear();
    w.scenes().loadNow(scene);
    ASSERT_NE(nav->mesh(), nullptr);
    EXPECT_TRUE(nav->lastBuildWasBaked()) << what << ": data/navmesh is stale: run build/tools/navbake/kb_navbake ("
                                          << testing::PrintToString(warnings) << ")";
    EXPECT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
    EXPECT_GT(nav->mesh()->polygonCount(), 100);
    w.unloadScene();
  }
};

TEST_F(BakedNavMesh, EveryLevelLoadsItsMeshFromTheBake) {
  for (int level = 0; level <= 8; ++level) {
    GameConstants::resetToInitialValues();
    GameConstants::currentLevel = level;
    expectBaked("level " + std::to_string(level));
  }
  for (int challenge : {0, 4}) {
    GameConstants::resetToInitialValues();
    GameConstants::isDungeonModeActivated = true;
    GameConstants::currentDungeonLevel = challenge;
    expectBaked("challenge " + std::to_string(challenge));
  }
  GameConstants::resetToInitialValues();
  expectBaked("the arena", "Arena");
}

}  // namespace
