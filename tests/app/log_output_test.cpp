// The debug log of the real program: always in the log file of the state folder, on standard
// error only with --verbose, in the trace as before, and a folder that cannot be written costs
// one line on standard error and nothing else.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out, err;
};

std::string slurp(const fs::path& f) {
  std::ifstream in(f);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the program with the given environment assignments in front, standard error kept apart.
Outcome run(const std::string& dir, const std::string& env, const std::string& args) {
  const std::string errFile = dir + "/stderr.txt";
  const std::string cmd = "env " + env + " " + KB_PROGRAM + " " + args + " 2>" + errFile;
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  const int st = pclose(p);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out, slurp(errFile)};
}

class ProgramLog : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::string(KB_BINARY_DIR) + "/test-program/log-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // The main menu logs the level it read from the store ("CL:0" on a fresh store).
  Outcome menu(const std::string& env, const std::string& extra = "") {
    return run(dir, env, "--headless --frames 3 --scene MainMenu --save-dir " + dir + "/save " + extra);
  }
  std::string state() const { return dir + "/state"; }
  std::string logFile() const { return state() + "/keepblade/keepblade.log"; }
  std::string dir;
};

TEST_F(ProgramLog, GoesToTheStateFolderAndNotToTheConsole) {
  const Outcome r = menu("XDG_STATE_HOME=" + state());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_NE(slurp(logFile()).find("CL:0\n"), std::string::npos) << slurp(logFile());
}

TEST_F(ProgramLog, VerboseAlsoWritesItToStandardErrorOnly) {
  const Outcome r = menu("XDG_STATE_HOME=" + state(), "--verbose");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("CL:0\n"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(logFile()), r.err) << "the file has the same lines";
}

TEST_F(ProgramLog, EachStartTruncatesTheFile) {
  fs::create_directories(state() + "/keepblade");
  std::ofstream(logFile()) << "a line of the last run\n";
  ASSERT_EQ(menu("XDG_STATE_HOME=" + state()).status, 0);
  const std::string log = slurp(logFile());
  EXPECT_EQ(log.find("last run"), std::string::npos) << log;
  EXPECT_EQ(log.rfind("CL:0\n", 0), 0u) << log;
}

TEST_F(ProgramLog, WithoutAnAbsoluteStateHomeItLivesUnderHome) {
  // The base-directory rules ignore a relative XDG_STATE_HOME.
  struct Case {
    const char* name;
    std::string env;
  };
  const Case cases[] = {
      {"unset", "-u XDG_STATE_HOME"}, {"empty", "XDG_STATE_HOME="}, {"relative", "XDG_STATE_HOME=st"}};
  for (const Case& c : cases) {
    const std::string home = dir + "/home-" + c.name;
    const Outcome r =
        run(dir, c.env + " HOME=" + home, "--headless --frames 3 --scene MainMenu --save-dir " + dir + "/save");
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_NE(slurp(home + "/.local/state/keepblade/keepblade.log").find("CL:0"), std::string::npos) << c.name;
  }
}

TEST_F(ProgramLog, AFolderThatCannotBeWrittenCostsOneLine) {
  // A regular file where the folder should be: no folder can be made below it.
  std::ofstream(state()) << "not a folder\n";
  const Outcome r = menu("XDG_STATE_HOME=" + state(), "--trace -");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.rfind("keepblade: no log file: cannot make the folder \"" + state() + "/keepblade\": ", 0), 0u)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.out.find(R"("ev":"log","text":"CL:0")"), std::string::npos) << "the game and its trace go on";
}

TEST_F(ProgramLog, TheTraceKeepsItsLogEvents) {
  const Outcome r = menu("XDG_STATE_HOME=" + state(), "--trace -");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(R"("ev":"log","text":"CL:0")"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(slurp(logFile()).find("CL:0\n"), std::string::npos);
}

TEST_F(ProgramLog, WarningsAboutTheSaveStillReachTheConsole) {
  // A store line that cannot be read is dropped with a warning the player must see.
  fs::create_directories(dir + "/save");
  std::ofstream(dir + "/save/store.txt") << "i unlockedLevel_ep 2\nthis is not a store line\n";
  const Outcome r = menu("XDG_STATE_HOME=" + state());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: store "), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("CL:"), std::string::npos) << r.err;
  EXPECT_NE(slurp(logFile()).find("warning: store "), std::string::npos);
}

}  // namespace
