#pragma once
// LogFile: the debug log kept in a file for the whole run. Opening truncates the file (each run
// starts a fresh log) and registers it as a sink of Log; each line is flushed as it is written,
// so a crash keeps everything logged before it. A failed write closes the file and is reported
// once through `onFault`; the game goes on without it.
#include <cstdio>
#include <functional>
#include <string>

namespace kb {

class LogFile {
 public:
  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // keepblade.log in the state folder (user_folders.h); empty when that is unknown.
  static std::string defaultPath();

  // Creates the missing folders, truncates the file and starts taking log lines. False, with the
  // reason in `why`, when the folder or the file cannot be made or written.
  bool open(const std::string& path, std::string& why);
  bool isOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  // Called once, with a one-line message, when a write fails after a successful open.
  void onFault(std::function<void(const std::string&)> report) { onFault_ = std::move(report); }

 private:
  void writeLine(const std::string& line);
  void close();

  std::FILE* file_ = nullptr;
  std::string path_;
  int sink_ = 0;
  std::function<void(const std::string&)> onFault_;
};

}  // namespace kb
