/*
 * Checks the text format for recorded input and the round trip through it. A live session is
 * written to a string stream by the recorder, parsed into an InputScript and replayed in a fresh
 * World, and the two runs are compared frame by frame as strings. Frame times and the number of
 * loading steps per frame travel with the device events, because a replay on another machine would
 * otherwise drift. The first tests cover single lines and their faults, the last one the
 * recorder's lifetime.
 */
#include "engine/input/input_recorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"

namespace kb {
namespace {

// Each line is parsed, formatted and parsed again, and the two events are compared field by field,
// not as text, because one event can be written in more than one way. The comparisons are exact,
// so format has to write enough digits: nine significant ones carry a float, seventeen a double.
TEST(InputScript, EveryEventFormatsToTheLineThatReadsItBack) {
  const char* const lines[] = {
      "0.5 press Jump",
      "1 hold Punch 0.25",
      "2 axis Vertical -0.333333343",
      "2 pad 0.100000001 -3",
      "3 key F",
      "4 back",
      "5 tap PlayButton",
      "6 touch down 2 640.5 360",
      "6 touch up 0 1 2",
      "7 mouse move 10 20",
      "7 mouse down 10 20 right",
      "8 key LeftShift down",
      "8 key A up",
      "9 gamepad button a down",
      "9 gamepad axis leftx -0.5",
      "10 wheel -1.5",
      "11 size 1920 1080",
      "0.033333333333333333 key Space up",
  };
  for (const char* line : lines) {
    // The size checks guard the reads of element 0 below.
    const InputScript once = InputScript::parse(line, "s.txt");
    ASSERT_EQ(once.events.size(), 1u) << line;
    const InputEvent& e = once.events[0];
    const InputScript again = InputScript::parse(InputScript::format(e), "again.txt");
    ASSERT_EQ(again.events.size(), 1u) << InputScript::format(e);
    const InputEvent& back = again.events[0];
    EXPECT_EQ(back.kind, e.kind) << line;
    EXPECT_EQ(back.time, e.time) << line;
    EXPECT_EQ(back.name, e.name) << line;
    EXPECT_EQ(back.a, e.a) << line;
    EXPECT_EQ(back.b, e.b) << line;
    EXPECT_EQ(back.phase, e.phase) << line;
    EXPECT_EQ(back.touchId, e.touchId) << line;
    EXPECT_EQ(back.button, e.button) << line;
  }
}

TEST(InputScript, RecordingLinesAndTheirFaults) {
  // Session and frame lines go into lists of their own, so events stays empty.
  const InputScript s = InputScript::parse(
      "0 session scene GamePlay\n0 session set a b\n0 frame 0.0166666675\n0.0166666675 frame 0.25\n", "r.txt");
  ASSERT_EQ(s.frames.size(), 2u);
  EXPECT_EQ(s.frames[1].delta, 0.25f);
  ASSERT_EQ(s.session.size(), 2u);
  // The value is the whole rest of the line after the key, spaces included: "set a b" becomes
  // "set" and "a b".
  EXPECT_EQ(s.session[1], std::make_pair(std::string("set"), std::string("a b")));
  EXPECT_TRUE(s.events.empty());
  // The fields are time, delta and loading steps; 7 must survive the trip through text.
  const InputScript::Frame loading{0.5, 0.25f, 7};
  const InputScript back = InputScript::parse(InputScript::format(loading) + "\n", "r.txt");
  ASSERT_EQ(back.frames.size(), 1u);
  EXPECT_EQ(back.frames[0].loadSteps, 7);
  // A frame with no loading steps leaves the word out altogether, since the reader refuses "load
  // 0", as the faults below show.
  EXPECT_EQ(InputScript::format(InputScript::Frame{0.5, 0.25f, 0}).find("load"), std::string::npos);

  const std::pair<const char*, const char*> faults[] = {
      {"1 session seed 4\n", "r.txt:1: session lines come at time 0"},
      {"0 session\n", "r.txt:1: expected \"0 session KEY [VALUE]\""},
      {"1 frame 0.1\n0.5 frame 0.1\n", "r.txt:2: frames go forward in time"},
      {"0 frame -1\n", "r.txt:1: a frame's delta from 0 to 60 seconds"},
      {"0 key A move\n", "r.txt:1: a key goes down or up"},
      {"0 gamepad stick a down\n",
       "r.txt:1: expected \"TIME gamepad button NAME [down|up]\" or \"TIME gamepad axis NAME VALUE\""},
      {"0 gamepad button z\n", "r.txt:1: unknown gamepad button \"z\""},
      {"0 gamepad button a move\n", "r.txt:1: a gamepad button goes down or up"},
      {"0 size 0 720\n", "r.txt:1: a window from 1 to 16384 pixels"},
      {"0 frame 0.1 load\n", "r.txt:1: expected \"TIME frame DELTA [load STEPS]\""},
      {"0 frame 0.1 steps 2\n", "r.txt:1: expected \"TIME frame DELTA [load STEPS]\""},
      {"0 frame 0.1 load 0\n", "r.txt:1: a frame's loading steps are a whole number from 1 to 1000000"},
      {"0 frame 0.1 load 2.5\n", "r.txt:1: a frame's loading steps are a whole number from 1 to 1000000"},
  };
  for (const auto& [text, message] : faults) {
    try {
      InputScript::parse(text, "r.txt");
      ADD_FAILURE() << "accepted " << text;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

// What a frame's readers see of the devices.
std::string snapshot(const Input& in) {
  // One string per frame makes whole runs comparable with a single check, and a failure prints the
  // frame that differs. The six flags come out as 0 or 1 with no gap, in the order they are read
  // here.
  std::ostringstream s;
  s << in.getKeyDown("A") << in.getKey("A") << in.getKeyUp("A") << in.getKeyDown("Space") << in.backKeyDown()
    << in.getMouseButtonDown(MouseButton::Right) << " wheel " << in.mouseWheelDelta() << " size " << in.screenSize().x
    << "x" << in.screenSize().y;
  // Touches are written in the order Input lists them, so a replay must keep that order too.
  for (const Touch& t : in.touches())
    s << " touch " << t.id << ":" << static_cast<int>(t.phase) << "@" << t.position.x << "," << t.position.y;
  return s.str();
}

// A windowed session seen from Input: uneven frame times (one past the 1/3 s clamp) and devices
// that send between frames, a quick press and release inside one frame among them.
std::vector<std::string> playDevices(World& world, Input& input) {
  const float deltas[] = {0.016f, 0.021f, 0.9f, 0.017f, 0.0166f, 0.05f, 0.016f, 0.016f};
  std::vector<std::string> seen;
  for (int f = 0; f < 8; ++f) {
    // Everything sent here falls between two frames: it goes out before world.frame and is looked
    // at after it. A goes down before frame 1 and up before frame 3, so it is held across frame 2.
    if (f == 0) input.setScreenSize({1280, 720});
    if (f == 1) input.keyDown("A");
    if (f == 2) input.mouseButton(MouseButton::Left, true, {100.25f, 200});
    if (f == 3) {
      input.mouseMove({110, 210});
      input.keyUp("A");
      input.mouseButton(MouseButton::Right, true, {110, 210});
    }
    // Space ends up released before the frame runs, so the held state alone would lose the press;
    // the snapshot reads getKeyDown for it.
    if (f == 4) {
      input.keyDown("Space");
      input.keyUp("Space");
      input.mouseButton(MouseButton::Left, false, {111, 211});
      input.mouseWheel(2.0f);
    }
    if (f == 5) {
      input.touchBegin(0, {50, 60});
      input.backKey();
      input.setScreenSize({1024, 768});
    }
    if (f == 6) input.touchEnd(0, {55, 66});
    world.frame(deltas[f]);
    seen.push_back(snapshot(input));
  }
  return seen;
}

TEST(InputRecorder, AReplayGivesEveryFrameTheSameInput) {
  std::ostringstream text;
  std::vector<std::string> live;
  {
    World world;
    Input input;
    input.install(world);
    InputRecorder recorder(text, {{"scene", "GamePlay"}, {"seed", "7"}});
    recorder.install(world, input);
    live = playDevices(world, input);
  }
  const InputScript script = InputScript::parse(text.str(), "rec.txt");
  // Every world.frame must have left exactly one frame line, or the runs could not be compared
  // frame by frame.
  ASSERT_EQ(script.frames.size(), live.size());
  EXPECT_EQ(script.session.front(), std::make_pair(std::string("scene"), std::string("GamePlay")));

  World world;
  Input input;
  input.install(world);
  InputScriptPlayer player(script, input);
  player.install(world);
  std::vector<std::string> replayed;
  // The replay drives the world with the recorded deltas and sends nothing to input itself; the
  // installed player has to supply all of it.
  for (const InputScript::Frame& f : script.frames) {
    world.frame(f.delta);
    replayed.push_back(snapshot(input));
  }
  EXPECT_EQ(replayed, live);
  EXPECT_TRUE(player.finished());
}

// Scenes of 40 steps, each as slow as the machine building them.
struct TimedSource : SceneSource {
  struct Build : SceneBuild {
    std::chrono::microseconds stepTime;
    int done = 0;
    explicit Build(std::chrono::microseconds t) : stepTime(t) {}
    float advance() override {
      std::this_thread::sleep_for(stepTime);
      // Progress reaches 1 at the 40th call. Nothing holds it there, so the count relies on
      // advance() not being called again.
      return static_cast<float>(++done) / 40.0f;
    }
    void instantiate(World& w) override { w.spawn("Built"); }
  };
  std::chrono::microseconds stepTime;
  explicit TimedSource(std::chrono::microseconds t) : stepTime(t) {}
  std::vector<std::string> sceneNames() const override { return {"Loading", "GamePlay"}; }
  // The name is ignored: either scene gives the same 40 steps and spawns the same "Built" object.
  std::unique_ptr<SceneBuild> open(const std::string&) override { return std::make_unique<Build>(stepTime); }
};

// Each frame's load progress and whether the scene is there yet.
std::string loadState(World& world, const AsyncLoad& op) {
  // to_string writes six decimals, so progress is compared to that precision.
  return std::to_string(op.progress) + (world.find("Built") ? " built" : "");
}

TEST(InputRecorder, AReplayRepeatsTheRecordedLoadSlicesWhateverTheMachinesSpeed) {
  std::ostringstream text;
  std::vector<std::string> live;
  {
    // The recording machine fits a few 1 ms steps into a 2.5 ms budget: how many is its own affair.
    World world;
    TimedSource slow(std::chrono::microseconds(1000));
    world.scenes().setSource(&slow);
    world.scenes().setSliceBudget(0.0025);
    Input input;
    input.install(world);
    InputRecorder recorder(text, {});
    recorder.install(world, input);
    auto op = world.scenes().loadSceneAsync("GamePlay");
    // At one step a frame, the slowest case, the load takes 40 frames and one more to activate.
    // The cap of 45 leaves room for that and still ends the loop if the load hangs.
    for (int f = 0; f < 45 && !op->isDone; ++f) {
      world.frame(0.016f);
      live.push_back(loadState(world, *op));
    }
    // A load cut short would make the comparison below meaningless, so the test stops here.
    ASSERT_TRUE(op->isDone);
  }
  const InputScript script = InputScript::parse(text.str(), "rec.txt");
  ASSERT_EQ(script.frames.size(), live.size());
  EXPECT_LT(live.size(), 41u);                   // more than one step a frame, or the budget did nothing
  EXPECT_EQ(script.frames.back().loadSteps, 0);  // the activation frame builds no slice

  // The replaying machine is fast: its own budget would build the scene in one frame.
  World world;
  TimedSource fast(std::chrono::microseconds(0));
  world.scenes().setSource(&fast);
  world.scenes().setSliceBudget(1.0);
  // The load starts before the first frame, as it did in the recording; a frame's difference would
  // shift every slice.
  auto op = world.scenes().loadSceneAsync("GamePlay");
  std::vector<std::string> replayed;
  for (const InputScript::Frame& f : script.frames) {
    // The count applies to the next slice, so it must be set before the frame runs. No script
    // player is installed here, so the test passes it on by hand.
    world.scenes().setStepsOfNextSlice(f.loadSteps);
    world.frame(f.delta);
    replayed.push_back(loadState(world, *op));
  }
  EXPECT_EQ(replayed, live);
}

TEST(InputRecorder, StopsListeningWhenItGoes) {
  std::ostringstream text;
  World world;
  Input input;
  input.install(world);
  {
    // No frame runs while the recorder is alive, so "key B down" has to reach the text without
    // one.
    InputRecorder recorder(text, {});
    recorder.install(world, input);
    input.keyDown("B");
  }
  input.keyDown("C");  // no recorder any more: nothing is written, nothing dangles
  // Running a frame now also shows that the world no longer calls on the destroyed recorder.
  world.frame(0.016f);
  EXPECT_NE(text.str().find("key B down"), std::string::npos);
  EXPECT_EQ(text.str().find("key C"), std::string::npos);
}

}  // namespace
}  // namespace kb
