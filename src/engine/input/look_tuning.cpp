/*
 * Holds the one LookTuning, built with its defaults on first use.
 */
#include "engine/input/look_tuning.h"

namespace kb {

LookTuning& LookTuning::current() {
  static LookTuning tuning;
  return tuning;
}

}  // namespace kb
