#pragma once
// The debug log: short plain lines ("CL:3"). Lines go to every registered sink (the program's log
// file, standard error with --verbose, the trace); with no sink at all they go to standard error,
// so that a test or a tool that embeds the engine still shows them. Lines that begin with
// "warning:" concern the player's own data (a save set aside); sinks that filter keep those.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

class Log {
 public:
  using Sink = std::function<void(const std::string&)>;
  static Log& instance();
  static void write(const std::string& line) { instance().emit(line); }
  static bool isWarning(std::string_view line) { return line.starts_with("warning:"); }

  int addSink(Sink sink);
  // A sink may remove itself (or another) while it is being called.
  void removeSink(int id);
  void emit(const std::string& line);

 private:
  std::vector<std::pair<int, Sink>> sinks_;
  int nextId_ = 1;
};

}  // namespace kb
