#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace kb {

Log& Log::instance() {
  static Log log;
  return log;
}

int Log::addSink(Sink sink) {
  sinks_.emplace_back(nextId_, std::move(sink));
  return nextId_++;
}

void Log::removeSink(int id) {
  std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void Log::emit(const std::string& line) {
  if (sinks_.empty()) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  // By id from a snapshot: a sink that removes itself or another must not upset the walk, and a
  // removed sink is not called.
  std::vector<int> ids;
  ids.reserve(sinks_.size());
  for (const auto& s : sinks_) ids.push_back(s.first);
  for (int id : ids) {
    auto it = std::find_if(sinks_.begin(), sinks_.end(), [id](const auto& s) { return s.first == id; });
    if (it == sinks_.end()) continue;
    Sink sink = it->second;  // a copy: the sink may erase its own entry while it runs
    sink(line);
  }
}

}  // namespace kb
