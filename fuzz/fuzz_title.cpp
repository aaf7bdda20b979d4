// The title sequence (video) file, then its cards' fades over the whole sequence.
#include <cmath>

#include "engine/core/data_error.h"
#include "engine/platform/services/title_sequence.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const kb::TitleSequence seq = kb::TitleSequence::parse(kbfuzz::text(data, size), "fuzz/video/fuzz.json");
    for (const kb::TitleCard& c : seq.cards)
      for (float t = 0.0f; t <= seq.duration; t += seq.duration / 8.0f)
        if (!std::isfinite(c.alphaAt(t))) __builtin_trap();
  } catch (const kb::DataError&) {
  }
  return 0;
}
