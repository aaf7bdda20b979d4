// An input script, parsed and its controls checked against the game's bindings as a run does.
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::World& world = kbfuzz::world();
  try {
    const kb::InputScript script = kb::InputScript::parse(kbfuzz::text(data, size), "fuzz/in.txt");
    if (const kb::Input* input = world.service<kb::Input>()) script.checkNames(input->bindings());
  } catch (const kb::InputScriptError&) {
  }
  return 0;
}
