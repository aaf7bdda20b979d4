/*
 * Collects what a test run emits so that assertions can search it afterwards. Construction hooks
 * one callback into the trace and one into the log, each appending to a public vector in arrival
 * order, and the query methods scan those vectors without changing them.
 */
#pragma once
// Captures the trace events and debug-log lines of a test, with the game time of each.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace kbtest {

struct TracedEvent {
  std::string ev;
  std::string kind, source, name, url;  // the keys this game's events carry
  double time = 0.0;
};

class EventLog {
 public:
  EventLog() {
    kb::Trace::setSink([this](const std::string& ev, const std::vector<kb::TraceField>& fields) {
      TracedEvent e;
      e.ev = ev;
      // Without a current world the time stays 0.0, so an event from outside a world looks like
      // one at the start.
      if (auto* w = kb::World::currentOrNull()) e.time = w->unscaledTime();
      for (auto& f : fields) {
        const std::string* s = f.value.as<std::string>();
        // Fields of another type than string are passed over; the event itself is still kept.
        if (!s) continue;
        if (f.key == "kind") e.kind = *s;
        if (f.key == "source") e.source = *s;
        if (f.key == "name") e.name = *s;
        if (f.key == "url") e.url = *s;
      }
      events.push_back(e);
    });
    sink_ = kb::Log::instance().addSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~EventLog() {
    kb::Trace::setSink({});
    kb::Log::instance().removeSink(sink_);
  }
  // Both callbacks hold this pointer, so the object must stay where it was built.
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  std::vector<TracedEvent> of(const std::string& ev) const {
    std::vector<TracedEvent> out;
    for (auto& e : events)
      if (e.ev == ev) out.push_back(e);
    return out;
  }
  // "interstitial/placement interstitial/network ..." for the `ad` events.
  std::string ads() const {
    std::string out;
    for (auto& e : of("ad")) out += (out.empty() ? "" : " ") + e.kind + "/" + e.source;
    return out;
  }
  bool logged(const std::string& line) const {
    for (auto& l : lines)
      if (l == line) return true;
    return false;
  }

  std::vector<TracedEvent> events;
  std::vector<std::string> lines;

 private:
  int sink_ = 0;
};

}  // namespace kbtest
