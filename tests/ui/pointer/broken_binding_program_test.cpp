// The real program on a copied data folder whose button bindings have been broken: the load
// stops with exit status 3 and one line naming the file, the button's object and the field.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

// The exit status, or -1 if the program did not exit by itself, with standard output and error in
// one string.
struct Result {
  int status;
  std::string out;
};

Result run(const std::string& args) {
  // The shell splits this line, so a path with spaces in args would fall apart.
  const std::string cmd = std::string(KB_PROGRAM) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  // pclose returns a wait status, not the exit code: on Linux exit 3 arrives as 768, and
  // WEXITSTATUS gets the 3 back. Death by a signal gives -1 and cannot pass for an exit code.
  const int st = pclose(p);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// A copy of the shipped data in which `file` has its first `from` replaced by `to`.
std::string brokenCopy(const std::string& name, const std::string& file, const std::string& from,
                       const std::string& to) {
  namespace fs = std::filesystem;
  const std::string dir = std::string(KB_BINARY_DIR) + "/test-program/broken-binding-" + name;
  // Needed on a second run: the copy below has no overwrite option and throws on files that
  // already exist.
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(KB_SOURCE_DIR "/data", dir + "/data", fs::copy_options::recursive);
  std::ifstream in(dir + "/data/" + file);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from << " is not in " << file;
  // A missing text has already failed the test; replacing at npos would throw as well.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  // The temporary stream closes at the end of this statement, so the program started next reads
  // the complete file.
  std::ofstream(dir + "/data/" + file, std::ios::trunc) << text;
  return dir;
}

TEST(BrokenBinding, AButtonThatReachesNoOperationStopsTheLoadWithExitThree) {
  struct Case {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    const char* scene;
    const char* line;  // after "keepblade: DIR/data/"
  };
  // A misspelled operation, a real one whose target the scene lacks, and a misspelling inside a
  // template. The last is reported under scenes/GamePlay.json, the scene being loaded, not under
  // templates/HUD.json.
  const Case cases[] = {
      {"unknown", "scenes/MainMenu.json", R"("onClick": "PlayGame")", R"("onClick": "PlayGaem")", "MainMenu",
       R"(scenes/MainMenu.json: Canvas/MainMenuPanel/PlayButton: Button.onClick: unknown operation "PlayGaem")"},
      {"wrong-target", "scenes/MainMenu.json", R"("onClick": "PlayGame")", R"("onClick": "HUD.PauseLevel")", "MainMenu",
       R"(scenes/MainMenu.json: Canvas/MainMenuPanel/PlayButton: Button.onClick: "HUD.PauseLevel": Menu has no HUD)"},
      {"from-template", "templates/HUD.json", R"("onClick": "HUD.PauseLevel")", R"("onClick": "HUD.PauseLevl")",
       "GamePlay",
       R"(scenes/GamePlay.json: HUD/Controls/PauseButton: Button.onClick: unknown operation "HUD.PauseLevl")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = brokenCopy(c.name, c.file, c.from, c.to);
    // The frame limit ends the program even if the broken binding is accepted.
    const Result r = run(std::string("--headless --frames 2 --scene ") + c.scene + " --save-dir " + dir +
                         "/save --data-dir " + dir + "/data");
    EXPECT_EQ(r.status, 3);
    // The whole output is compared, so one extra line also fails.
    EXPECT_EQ(r.out, "keepblade: " + dir + "/data/" + c.line + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/save/store.txt")) << "the load stopped before the menu saved";
  }
}

}  // namespace
