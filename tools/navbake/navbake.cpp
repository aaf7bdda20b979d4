// kb_navbake: bakes the navigation mesh of every story level into DATA_DIR/navmesh/LevelN.navmesh
// (engine/nav NavBake), so that a level's load reads its mesh instead of building it. Run it after
// changing a level, the castle kit or the build settings; a level whose bake is stale still loads,
// building its mesh with a warning.
//
//   kb_navbake [DATA_DIR]     (default: the source tree's data folder)
#include <cstdio>
#include <string>

#include "app/engine_setup.h"
#include "app/game_app.h"
#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/core/data_error.h"
#include "engine/core/log.h"
#include "engine/nav/nav.h"
#include "state/game_constants.h"

int main(int argc, char** argv) {
  const std::string data = argc > 1 ? argv[1] : KB_SOURCE_DATA_DIR;
  app::GameApp::registerAllTypes();
  kb::Log::instance().addSink([](const std::string& line) {
    if (kb::Log::isWarning(line)) std::fprintf(stderr, "%s\n", line.c_str());
  });
  int written = 0;
  try {
    for (int level = 0; level <= 8; ++level) {
      kb::World w;
      app::EngineSetup setup;
      setup.dataDir = data;
      app::installEngine(w, setup);
      GameConstants::resetToInitialValues();
      GameConstants::currentLevel = level;
      w.scenes().loadNow(GameConstants::GAMEPLAY_SCREEN);
      const kb::NavSystem* nav = kb::NavSystem::of(w);
      if (!nav || !nav->mesh()) {
        std::fprintf(stderr, "kb_navbake: level %d has no navigation mesh\n", level);
        return 1;
      }
      const std::string file = data + "/navmesh/Level" + std::to_string(level) + ".navmesh";
      std::string why;
      if (!kb::NavBake::write(file, nav->lastBuildKey(), *nav->mesh(), why)) {
        std::fprintf(stderr, "kb_navbake: %s\n", why.c_str());
        return 1;
      }
      std::printf("kb_navbake: %s: %d polygons, %zu bytes%s\n", file.c_str(), nav->mesh()->polygonCount(),
                  nav->mesh()->tileData().size(), nav->lastBuildWasBaked() ? " (unchanged)" : "");
      ++written;
      w.unloadScene();
      kb::uninstallAnimation(w);
    }
  } catch (const kb::DataError& e) {
    std::fprintf(stderr, "kb_navbake: %s\n", e.what());
    return 1;
  }
  return written == 9 ? 0 : 1;
}
