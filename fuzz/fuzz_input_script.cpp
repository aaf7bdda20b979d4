// An input script.
#include "engine/input/input_script.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    kb::InputScript::parse(kbfuzz::text(data, size), "fuzz/in.txt");
  } catch (const kb::InputScriptError&) {
  }
  // Zero also for rejected text, so libFuzzer may keep such inputs in its corpus.
  return 0;
}
