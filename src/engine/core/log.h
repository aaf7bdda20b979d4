#pragma once
// The debug log: short plain lines ("CL:3"). Lines go to every registered sink (the trace, the
// console); with no sink they go to standard error.
#include <functional>
#include <string>
#include <vector>

namespace kb {

class Log {
 public:
  using Sink = std::function<void(const std::string&)>;
  static Log& instance();
  static void write(const std::string& line) { instance().emit(line); }

  int addSink(Sink sink);
  void removeSink(int id);
  void emit(const std::string& line);

 private:
  std::vector<std::pair<int, Sink>> sinks_;
  int nextId_ = 1;
};

}  // namespace kb
