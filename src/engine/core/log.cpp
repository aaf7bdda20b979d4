#include "engine/core/log.h"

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
  for (auto& [id, sink] : sinks_) sink(line);
}

}  // namespace kb
