#include <stdlib.h>
#include <unistd.h>

#include <memory>

#include "app/engine_setup.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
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

const std::string& scratchFolder() {
  static const std::string dir = [] {
    // Memory-backed when it can be: the store syncs every save, which a disk makes slow.
    std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm/kb-fuzz-XXXXXX" : "/tmp/kb-fuzz-XXXXXX";
    const char* made = mkdtemp(tmpl.data());
    return std::string(made ? made : "/tmp");
  }();
  return dir;
}

}  // namespace kbfuzz
