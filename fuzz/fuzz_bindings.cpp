// The input bindings file.
#include "engine/core/data_error.h"
#include "engine/input/input_bindings.h"
#include "fuzz_target.h"

// Feeds the bytes to the bindings parser as text; a DataError is a proper rejection, any other
// exception escapes and stops the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    kb::InputBindings::parse(kbfuzz::text(data, size), "fuzz/input/bindings.json");
  } catch (const kb::DataError&) {
  }
  return 0;
}
