#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/engine_setup.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_system.h"
#include "fuzz_target.h"

namespace kbfuzz {

kb::World& world() {
  static std::unique_ptr<kb::World> w = [] {
    auto made = std::make_unique<kb::World>();
    app::EngineSetup setup;
    setup.dataDir = KB_SOURCE_DATA_DIR;
    app::installEngine(*made, setup);
    return made;
  }();
  return *w;
}

void unloadWorld() {
  kb::World& w = world();
  w.unloadScene();
  w.flushDestroyed();
}

void playInWorld(const std::function<void()>& place) {
  kb::World& w = world();
  try {
    place();
    kb::NavSystem::build(w);
    for (int i = 0; i < 3; ++i) w.frame(1.0f / 60.0f);
  } catch (...) {
    unloadWorld();
    throw;
  }
  unloadWorld();
}

const std::string& scratchFolder() {
  // Never destroyed, so that the exit handler can still read it.
  static const std::string* dir = [] {
    // Memory-backed when it can be: the store syncs every save, which a disk makes slow.
    std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm/kb-fuzz-XXXXXX" : "/tmp/kb-fuzz-XXXXXX";
    if (!mkdtemp(tmpl.data())) {
      std::perror("fuzz: no scratch folder");
      std::abort();
    }
    auto* made = new std::string(tmpl);
    // Removed when the process ends normally (a crash keeps it, next to its input).
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*dir, ec);
    });
    return made;
  }();
  return *dir;
}

}  // namespace kbfuzz
