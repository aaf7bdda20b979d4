// An animator controller file; the clips it names load from the game's data.
#include "engine/anim/animator_controller.h"
#include "engine/core/data_error.h"
#include "engine/core/world.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::World& world = kbfuzz::world();
  try {
    kb::AnimatorController::parse(kbfuzz::text(data, size), "fuzz/anim/controllers/fuzz.json", world.assets());
  } catch (const kb::DataError&) {
  }
  return 0;
}
