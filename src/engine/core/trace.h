#pragma once
// Trace events: one record per notable thing the game did (a scene loaded, a sound accepted, an ad
// shown, a store write, a web address opened, a quit). Modules emit them; the app decides where
// they go (a JSON-lines file with the game time and the frame added). Without a sink, emit() does
// nothing.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/field_value.h"

namespace kb {

struct TraceField {
  std::string key;
  FieldValue value;  // bool, int, float or string
};

class Trace {
 public:
  using Sink = std::function<void(const std::string& ev, const std::vector<TraceField>& fields)>;
  static void setSink(Sink sink) { sink_() = std::move(sink); }
  static bool enabled() { return static_cast<bool>(sink_()); }
  static void emit(const std::string& ev, const std::vector<TraceField>& fields = {}) {
    if (auto& s = sink_()) s(ev, fields);
  }

 private:
  static Sink& sink_() {
    static Sink s;
    return s;
  }
};

}  // namespace kb
