// A sound recipe, synthesized when it is small enough to keep the fuzzer fast (the loader's own
// limit is checked by parsing; the synthesis of a recipe within it is what the game does next).
#include <cmath>

#include "engine/audio/clip_synth.h"
#include "engine/audio/sound_recipe.h"
#include "engine/core/data_error.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const kb::SoundRecipe recipe = kb::parseSoundRecipe(kbfuzz::text(data, size), "fuzz/sounds/fuzz.json", "fuzz");
    if (kb::generatedSampleCount(recipe) > 400000.0) return 0;
    for (float s : kb::synthesizeClip(recipe))
      if (!std::isfinite(s)) __builtin_trap();  // a NaN sample spoils the whole mix
  } catch (const kb::DataError&) {
  }
  return 0;
}
