// A rig file.
#include "engine/anim/rig.h"
#include "engine/core/data_error.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    // The parsed rig is discarded: the target exercises parsing alone, with no World set up.
    kb::Rig::parse(kbfuzz::text(data, size), "fuzz/anim/rigs/fuzz.json");
  } catch (const kb::DataError&) {
  }
  return 0;
}
