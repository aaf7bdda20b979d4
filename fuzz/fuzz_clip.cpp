// An animation clip file, then a sweep of samples over (and past) its length.
#include "engine/anim/animation_clip.h"
#include "engine/core/data_error.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    auto clip = kb::AnimationClip::parse(kbfuzz::text(data, size), "fuzz/anim/clips/fuzz.json");
    int i0 = 0, i1 = 0;
    float a = 0.0f;
    const float length = static_cast<float>(clip->frameCount) / clip->frameRate;
    for (float t : {-1.0f, 0.0f, length * 0.5f, length, length * 3.0f}) {
      clip->frameAt(t, i0, i1, a);
      if (i0 < 0 || i1 < 0 || i0 >= clip->frameCount || i1 >= clip->frameCount) __builtin_trap();
    }
  } catch (const kb::DataError&) {
  }
  return 0;
}
