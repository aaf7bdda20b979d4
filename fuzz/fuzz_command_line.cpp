// The command line: the bytes are split at NUL bytes into arguments.
#include <vector>

#include "app/options.h"
#include "fuzz_target.h"

// Turns the bytes into arguments, parses them and traps if accepted options break a rule; a
// UsageError is a normal rejection.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string cur;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(cur);
      cur.clear();
    } else {
      cur += static_cast<char>(data[i]);
    }
  }
  // The last argument needs no closing NUL. An empty one survives only when a NUL ends it.
  if (!cur.empty()) args.push_back(cur);
  try {
    const app::Options o = app::parseOptions(args);
    // Written as a negated range so that NaN, which fails both comparisons, traps too.
    if (o.seconds && !(*o.seconds >= 0.0f && *o.seconds <= app::kMaxSeconds)) __builtin_trap();
    for (const auto& kv : o.settings)
      if (app::isRunFact(kv.first)) __builtin_trap();
  } catch (const app::UsageError&) {
  }
  return 0;
}
