// Runs the real program: exit statuses, error lines, stored progress, record and replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "program_run.h"

namespace {

using kbtest::slurp;
using Result = kbtest::ProgramResult;

Result run(const std::string& args, const std::string& env = "") { return kbtest::runProgram(args, env); }
std::string tmpDir(const std::string& name) { return kbtest::programTmpDir(name); }

TEST(Program, UnknownOptionExitsTwo) {
  Result r = run("--headless --warp 9");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "keepblade: unknown option \"--warp\" (see keepblade --help)\n");
}

TEST(Program, HelpAndVersion) {
  Result h = run("--help");
  EXPECT_EQ(h.status, 0);
  EXPECT_NE(h.out.find("Exit status:"), std::string::npos);
  Result m = run("--man-page");
  EXPECT_EQ(m.status, 0);
  EXPECT_EQ(m.out.rfind(".TH KEEPBLADE 6 ", 0), 0u);
  Result v = run("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out.rfind("keepblade ", 0), 0u);
}

// A player who asks for a window where there is no display is told so, in one line, and the run
// stops rather than playing on headless unseen.
TEST(Program, WindowWithoutADisplayExitsFourInOneLine) {
  Result r = run("--window --seconds 1", "env -u DISPLAY -u WAYLAND_DISPLAY ");
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out,
            "keepblade: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset or unreachable); "
            "without one, --headless plays and --screenshot FILE.png draws\n");
  Result fallback = run("--seconds 0.1 --save-dir " + tmpDir("no-display"), "env -u DISPLAY -u WAYLAND_DISPLAY ");
  EXPECT_EQ(fallback.status, 0);
  EXPECT_NE(fallback.out.find("no display found: running headless"), std::string::npos);
}

TEST(Program, BrokenSceneExitsThreeNamingFileAndField) {
  std::string d = tmpDir("broken");
  std::filesystem::create_directories(d + "/data/scenes");
  std::ofstream(d + "/data/scenes/Arena.json")
      << R"({"objects": [{"name": "a", "components": [{"type": "SandboxDirector", "slowAt": "later"}]}]})";
  Result r = run("--headless --frames 1 --scene Arena --save-dir " + d + "/save --data-dir " + d + "/data");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "keepblade: " + d +
                       "/data/scenes/Arena.json: objects[0].components[0].slowAt: expected a number, got \"later\"\n");
}

TEST(Program, MissingSceneExitsThree) {
  std::string d = tmpDir("missing");
  Result r = run("--headless --frames 1 --scene Nowhere --save-dir " + d);
  EXPECT_EQ(r.status, 3);
}

TEST(Program, MalformedInputScriptExitsTwoWithItsLineNumber) {
  std::string d = tmpDir("script");
  std::ofstream(d + "/in.txt") << "# a comment\n0.5 press Jump\n1.0 hold Punch soon\n";
  Result r = run("--headless --frames 1 --scene Sandbox --save-dir " + d + " --input " + d + "/in.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out.rfind("keepblade: " + d + "/in.txt:3: ", 0), 0u) << r.out;
}

// Each bad input of a run, and how the program answers it: the status and the start of its line.
TEST(Program, BadRunInputsGiveOneLineAndTheirStatus) {
  const std::string d = tmpDir("bad-runs");
  std::filesystem::create_directories(d + "/folder");
  std::filesystem::create_directories(d + "/data/scenes");
  std::ofstream(d + "/data/scenes/Arena.json")
      << "{\"objects\": [{\"name\": \"a\", \"components\": [{\"type\": \"SandboxDirector\",\n  \"slowAt\": 1e400}]}]}";
  std::ofstream(d + "/misspelt.txt") << "0.5 press Jump\n1.0 press Jmup\n";
  std::ofstream(d + "/axis.txt") << "0.0 axis Sideways 1\n";
  struct Case {
    std::string args;
    int status;
    std::string start;
  };
  const Case cases[] = {
      {"--headless --seconds nan", 2, "keepblade: --seconds expects a number, got \"nan\"\n"},
      // A misspelt control would press nothing, without a word.
      {"--headless --frames 1 --scene Sandbox --input " + d + "/misspelt.txt", 2,
       "keepblade: " + d + "/misspelt.txt:2: unknown button \"Jmup\"\n"},
      {"--headless --frames 1 --scene Sandbox --input " + d + "/axis.txt", 2,
       "keepblade: " + d + "/axis.txt:1: unknown axis \"Sideways\"\n"},
      {"--headless --set headless=false", 2, "keepblade: --set headless is not a setting"},
      {"--headless --frames 1 --scene Sandbox --input " + d + "/folder", 2,
       "keepblade: " + d + "/folder: is not a regular file (the input script)\n"},
      {"--headless --frames 1 --scene Sandbox --input /dev/zero", 2,
       "keepblade: /dev/zero: is not a regular file (the input script)\n"},
      // A full disk under the trace stops the run: a trace with a hole would pass for a whole one.
      {"--headless --frames 30 --scene Sandbox --trace /dev/full", 2,
       "keepblade: cannot write the trace to \"/dev/full\"\n"},
      {"--headless --frames 1 --scene Arena --data-dir " + d + "/data", 3,
       "keepblade: " + d + "/data/scenes/Arena.json: line 2, column 13: number overflow parsing '1e400'\n"},
  };
  for (const Case& c : cases) {
    Result r = run(c.args + " --save-dir " + d + "/save");
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_EQ(r.out.substr(0, c.start.size()), c.start) << c.args;
  }
}

// Names from data files and options that the system refuses to look up (longer than a file name
// may be, a loop of symbolic links) end the run with the data or usage error of their kind.
TEST(Program, NamesTheSystemRefusesGiveOneLineAndTheirStatus) {
  const std::string d = tmpDir("refused-names");
  const std::string longName(300, 'n');
  std::filesystem::create_directories(d + "/data/scenes");
  std::filesystem::create_directories(d + "/data/templates");
  std::ofstream(d + "/data/scenes/scenes.json") << "{\"scenes\": [\"" + longName + "\"]}";
  std::ofstream(d + "/data/scenes/LongTemplate.json") << "{\"objects\": [{\"template\": \"" + longName + "\"}]}";
  std::ofstream(d + "/data/scenes/Looped.json") << "{\"objects\": [{\"template\": \"Loop\"}]}";
  std::filesystem::create_symlink("Loop.json", d + "/data/templates/Loop.json");
  std::filesystem::create_directories(d + "/missing-first/scenes");
  std::ofstream(d + "/missing-first/scenes/scenes.json") << "{\"scenes\": [\"Nope\"]}";
  struct Case {
    std::string args;
    int status;
    std::string start;
  };
  const std::string data = " --data-dir " + d + "/data";
  const Case cases[] = {
      {"--headless --frames 1 --scene " + longName, 2,
       "keepblade: --scene: a scene name has at most 128 characters, got 300\n"},
      {"--headless --frames 1 --data-dir " + d + "/" + longName, 2,
       "keepblade: --data-dir: " + d + "/" + longName + ": cannot be looked up (File name too long)\n"},
      {"--headless --frames 1" + data, 3,
       "keepblade: " + d + "/data/scenes/scenes.json: scenes[0]: " + d + "/data/scenes/" + longName +
           ".json: cannot be looked up (File name too long)\n"},
      {"--headless --frames 1 --data-dir " + d + "/missing-first", 3,
       "keepblade: " + d + "/missing-first/scenes/scenes.json: scenes[0]: the first scene \"Nope\" has no file "},
      {"--headless --frames 1 --scene LongTemplate" + data, 3,
       "keepblade: " + d + "/data/templates/" + longName + ".json: cannot be looked up (File name too long)\n"},
      {"--headless --frames 1 --scene Looped" + data, 3,
       "keepblade: " + d + "/data/templates/Loop.json: cannot be looked up (Too many levels of symbolic links)\n"},
  };
  for (const Case& c : cases) {
    Result r = run(c.args + " --save-dir " + d + "/save");
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_EQ(r.out.substr(0, c.start.size()), c.start) << c.args;
  }
}

TEST(Program, StoredProgressIsReadWhateverTheFirstScene) {
  struct Case {
    const char* stored;
    int unlocked;
  };
  for (Case c : {Case{"i unlockedLevel_ep 5\n", 5}, Case{"i unlockedLevel_ep -1\n", 0}}) {
    const std::string d = tmpDir("progress");
    std::filesystem::create_directories(d + "/save");
    std::ofstream(d + "/save/store.txt") << c.stored;
    Result r =
        run("--headless --frames 3 --scene GamePlay --level 0 --save-dir " + d + "/save --trace " + d + "/t.jsonl");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string trace = slurp(d + "/t.jsonl");
    EXPECT_NE(trace.find(R"("ev":"var","name":"unlockedLevel","value":)" + std::to_string(c.unlocked) + "}"),
              std::string::npos)
        << c.stored;
    // Every line of the trace is one JSON object.
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_EQ(line.front(), '{');
      EXPECT_EQ(line.back(), '}');
      EXPECT_EQ(line.find(":null"), std::string::npos) << line;
      EXPECT_EQ(line.find(":inf"), std::string::npos) << line;
    }
  }
}

// A recording as the window writes it (1/60 s frames, times summed the way the World sums its real
// time): key C pressed in frame 31 and let go in frame 32, the back key in frame 61. `script` gets the
// written input script that does the same.
std::string recordingOfAKeyPress(const std::string& session, int frames, std::string* script) {
  std::ostringstream rec, same;
  rec << session;
  double t = 0.0;
  char at[64];
  for (int f = 1; f <= frames; ++f) {
    std::snprintf(at, sizeof at, "%.17g", t);
    if (f == 31) {
      rec << at << " key C down\n";
      same << at << " key C\n";
    }
    if (f == 32) rec << at << " key C up\n";
    if (f == 61) {
      rec << at << " back\n";
      same << at << " back\n";
    }
    rec << at << " frame 0.0166666675\n";
    t += static_cast<double>(1.0f / 60.0f);
  }
  *script = same.str();
  return rec.str();
}

TEST(Program, AReplayPlaysTheRecordedFramesAsTheSessionHadThem) {
  std::string d = tmpDir("replay");
  std::string script;
  std::ofstream(d + "/session.txt") << recordingOfAKeyPress("0 session scene GamePlay\n0 session seed 5\n", 150,
                                                            &script);
  std::ofstream(d + "/script.txt") << script;
  ASSERT_EQ(run("--replay " + d + "/session.txt --trace " + d + "/replay.jsonl").status, 0);
  const std::string direct = "--headless --scene GamePlay --seed 5 --frames 150 --save-dir " + d + "/save --trace ";
  ASSERT_EQ(run(direct + d + "/direct.jsonl --input " + d + "/script.txt").status, 0);
  ASSERT_EQ(run(direct + d + "/untouched.jsonl").status, 0);
  const std::string replay = slurp(d + "/replay.jsonl");
  EXPECT_EQ(replay, slurp(d + "/direct.jsonl"));
  EXPECT_NE(replay, slurp(d + "/untouched.jsonl"));  // the recorded keys changed the game
}

TEST(Program, AReplayStartsFromTheRecordedProgressAndLeavesThePlayersAlone) {
  std::string d = tmpDir("replay-store");
  std::string script;
  std::ofstream(d + "/session.txt") << recordingOfAKeyPress(
      "0 session scene MainMenu\n0 session store-int unlockedLevel_ep 5\n", 60, &script);
  Result r = run("--replay " + d + "/session.txt --trace " + d + "/t.jsonl");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(slurp(d + "/t.jsonl").find(R"("name":"unlockedLevel","value":5)"), std::string::npos);
  // A replay's own store lives in a temporary folder, removed at the end: the default folder
  // (HOME and XDG_DATA_HOME point into the test folder) is never created. (The sound cache, which
  // holds nothing of the player's, has a folder of its own here.)
  r = run("--replay " + d + "/session.txt",
          "HOME=" + d + "/home XDG_DATA_HOME=" + d + "/xdg XDG_CACHE_HOME=" + d + "/cache ");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(std::filesystem::exists(d + "/xdg"));
  EXPECT_FALSE(std::filesystem::exists(d + "/home"));
}

TEST(Program, RecordAndReplayRefuseWhatTheyCannotKeep) {
  std::string d = tmpDir("replay-faults");
  std::ofstream(d + "/script.txt") << "1 key C\n";
  std::ofstream(d + "/badsession.txt") << "0 session colour red\n0 frame 0.016\n";
  const std::pair<std::string, std::string> cases[] = {
      {"--replay " + d + "/script.txt", d + "/script.txt: no frame lines: not a recorded session"},
      {"--replay " + d + "/badsession.txt", d + "/badsession.txt: unknown session line \"colour\""},
      {"--replay " + d + "/script.txt --frames 5",
       "--replay plays the recording's own frames: not with --screenshot, --input, --seconds or --frames"},
      {"--headless --record " + d + "/r.txt",
       "--record writes down a windowed session: not with --headless, --screenshot or --replay"},
      {"--record " + d + "/r.txt --input " + d + "/script.txt",
       "--record takes what the devices send: not with --input"},
  };
  for (const auto& [args, message] : cases) {
    Result r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "keepblade: " + message + "\n") << args;
  }
}

// The development start puts the hero just short of a named object of the level: level 0's gate is a
// step away, and the level completes through the player's own taps and stick. A name the level does
// not hold is a data error naming the template and the setting.
TEST(Program, ADevelopmentStartBeforeTheGate) {
  const std::string d = tmpDir("dev-start");
  std::ofstream(d + "/in.txt")
      << "2.3 tap SkipButton\n3.0 tap ObjectiveButton\n3.6 tap SkipButton\n4.0 axis Vertical 1\n";
  const std::string run0 =
      "--headless --scene GamePlay --level 0 --seconds 6 --save-dir " + d + "/save --input " + d + "/in.txt";
  Result r = run(run0 + " --set dev_start=GateRing --trace " + d + "/t.jsonl");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(slurp(d + "/t.jsonl").find(R"("name":"currentGameState","value":"LevelCompleted")"), std::string::npos);
  r = run(run0 + " --set dev_start=NoSuchGate");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find("templates/Level0.json: dev_start: no object named \"NoSuchGate\""), std::string::npos) << r.out;
}

}  // namespace
