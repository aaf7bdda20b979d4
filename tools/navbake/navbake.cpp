// kb_navbake: bakes the navigation mesh of every story level and of the arena into
// DATA_DIR/navmesh/<level template>.navmesh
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
    // Every story level in the gameplay scene, then the arena.
    for (int run = 0; run <= 9; ++run) {
      const bool arena = run == 9;
      kb::World w;
      app::EngineSetup setup;
      setup.dataDir = data;
      app::installEngine(w, setup);
      GameConstants::resetToInitialValues();
      GameConstants::currentLevel = arena ? 0 : run;
      w.scenes().loadNow(arena ? "Arena" : GameConstants::GAMEPLAY_SCREEN);
      const kb::NavSystem* nav = kb::NavSystem::of(w);
      if (!nav || !nav->mesh() || nav->lastBakeFile().empty()) {
        std::fprintf(stderr, "kb_navbake: %s has no navigation mesh to bake\n",
                     arena ? "the arena" : ("level " + std::to_string(run)).c_str());
        return 1;
      }
      const std::string& file = nav->lastBakeFile();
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
  return written == 10 ? 0 : 1;
}
