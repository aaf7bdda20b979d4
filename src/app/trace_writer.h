#pragma once
// TraceWriter: writes the trace (one JSON object a line: game time `t`, frame `f`, kind `ev`, then
// the event's own keys) and, once per frame after the late step, a `var` event for every watched
// value that changed since the last sample. Every line is valid JSON: a float that is not finite is
// written as the string "nan", "inf" or "-inf".
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/trace.h"

namespace kb {
class World;
}

namespace app {

class TraceWriter : public kb::FrameSystem {
 public:
  TraceWriter(kb::World& world, std::ostream& out);
  ~TraceWriter() override;

  void event(const std::string& ev, const std::vector<kb::TraceField>& fields);
  // A value read once per frame; `read` returns an empty FieldValue while the value does not exist.
  void watch(std::string name, std::function<kb::FieldValue()> read);
  // "hero.currentHealth": the field `currentHealth` of the first live component of type `HeroCtrl`.
  void watchComponentField(std::string name, std::string typeName, std::string field);

  void afterLateUpdate(kb::World& world) override;

  // False once a line could not be written (a full disk, a closed pipe): the run must stop, as a
  // trace with a hole in it would pass for a complete one.
  bool ok() const { return !failed_; }
  // Flushes the output; false when that or any earlier write failed.
  bool flush();

 private:
  struct Watch {
    std::string name;
    std::function<kb::FieldValue()> read;
    kb::FieldValue last;
    bool seen = false;
  };
  std::string valueJson(const kb::FieldValue& v) const;

  kb::World& world_;
  std::ostream& out_;
  std::vector<Watch> watches_;
  int logSink_ = 0;
  bool failed_ = false;
};

}  // namespace app
