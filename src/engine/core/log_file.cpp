/*
 * Ties one open file to one Log sink. Lines arrive from Log through the sink into writeLine, and a
 * failed write closes both before reporting. The sink captures this object's address, so it must
 * be removed before the object dies, which the destructor does through close.
 */
#include "engine/core/log_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/user_folders.h"

namespace kb {

std::string LogFile::defaultPath() {
  const std::string folder = UserFolders::of(UserFolders::Kind::State);
  return folder.empty() ? folder : folder + "/keepblade.log";
}

LogFile::~LogFile() { close(); }

bool LogFile::open(const std::string& path, std::string& why) {
  // Reopening drops the earlier file and sink first, so a failed open leaves the log closed.
  close();
  if (path.empty()) {
    why = "no folder for it (" + UserFolders::whyUnknown(UserFolders::Kind::State) + ")";
    return false;
  }
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name has no parent folder to create.
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      why = "cannot make the folder \"" + folder.string() + "\": " + ec.message();
      return false;
    }
  }
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    why = "cannot write \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  path_ = path;
  sink_ = Log::instance().addSink([this](const std::string& line) { writeLine(line); });
  return true;
}

void LogFile::writeLine(const std::string& line) {
  if (!file_) return;
  const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF &&
                  std::fflush(file_) == 0;
  if (ok) return;
  // Saved before close, whose fclose may overwrite errno.
  const std::string reason = std::strerror(errno);
  // Closing before the report means a line logged by the callback cannot re-enter this file; path_
  // survives for the message.
  close();
  if (onFault_) onFault_("cannot write the log to \"" + path_ + "\" any more: " + reason);
}

void LogFile::close() {
  // The sink goes first: a line logged while closing must not reach a closed file.
  if (sink_) Log::instance().removeSink(sink_);
  // Log numbers its sinks from 1, so 0 means none and a repeated close does nothing.
  sink_ = 0;
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace kb
