// The settings file, then the typed reads the game makes of it.
#include <cmath>

#include "engine/core/data_error.h"
#include "engine/core/settings.h"
#include "engine/data/data.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::Settings& s = kb::Settings::instance();
  s.clear();
  try {
    kb::applySettingsText(kbfuzz::text(data, size), "fuzz/settings.json");
    for (const auto& [key, value] : s.all()) {
      (void)s.getInt(key);
      (void)s.getBool(key);
      if (!std::isfinite(s.getFloat(key))) __builtin_trap();
    }
  } catch (const kb::DataError&) {
  }
  return 0;
}
