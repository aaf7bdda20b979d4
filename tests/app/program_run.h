#pragma once
// Runs the real program for the tests of tests/app: its status and what it printed, and scratch
// folders under the build folder.
#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kbtest {

struct ProgramResult {
  int status;
  std::string out;  // standard output and standard error together
};

inline ProgramResult runProgram(const std::string& args, const std::string& env = "") {
  // The runs' log file lands in the build folder, not in the user's state folder.
  std::string cmd =
      "XDG_STATE_HOME=" KB_BINARY_DIR "/test-program/state " + env + std::string(KB_PROGRAM) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  int st = pclose(p);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// An empty folder of that name under the build folder's test-program/.
inline std::string programTmpDir(const std::string& name) {
  std::string d = std::string(KB_BINARY_DIR) + "/test-program/" + name;
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

inline std::string slurp(const std::string& f) {
  std::ifstream in(f);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace kbtest
