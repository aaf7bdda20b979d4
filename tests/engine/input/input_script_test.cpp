/*
 * A timed input script is tested at both ends: text is parsed into events, and events are played
 * into a live Input. The parser tests need no world and compare event fields or whole error
 * messages. The player tests install Input and then the player in a world, and step it in
 * sixtieths of a second up to the frame where a line falls due. Input is read straight after that
 * frame, because down and up edges last for one frame.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script_player.h"

namespace kb {
namespace {

TEST(InputScript, ParsesEveryEventKindInTimeOrder) {
  // The lines are out of time order on purpose, with 1.0 before 0.5 and 0.0, so the indexes below
  // hold only if the parser sorts.
  const InputScript s = InputScript::parse(
      "# a comment line\n"
      "1.0 press Jump\n"
      "0.5 hold Punch 0.5   # trailing comment\n"
      "\n"
      "0.0 axis Vertical 1\n"
      "2.0 pad 0.3 -0.1\n"
      "3 key 1\n"
      "4.0 back\n"
      "5.0 tap PlayButton\n"
      "6.0 touch move 3 640.5 360\n"
      "7.0 mouse up 10 20 right\n"
      "7.5 mouse down 10 20\n",
      "s.txt");
  // Twelve lines give ten events, as the comment line and the blank one make none.
  ASSERT_EQ(s.events.size(), 10u);
  using K = InputEvent::Kind;
  EXPECT_EQ(s.events[0].kind, K::Axis);
  // The axis line is fifth in the text but first in time. Its number counts the comment and blank
  // lines and must survive the sort, so that it still points into the source text.
  EXPECT_EQ(s.events[0].line, 5);
  EXPECT_EQ(s.events[1].kind, K::Hold);
  // The fields a and b are shared between kinds: here a is the hold's seconds, while for pad,
  // touch and mouse the pair holds the two coordinates.
  EXPECT_FLOAT_EQ(s.events[1].a, 0.5f);
  EXPECT_EQ(s.events[2].kind, K::Press);
  EXPECT_EQ(s.events[2].name, "Jump");
  EXPECT_EQ(s.events[3].kind, K::Pad);
  EXPECT_FLOAT_EQ(s.events[3].b, -0.1f);
  EXPECT_EQ(s.events[4].kind, K::Key);
  EXPECT_EQ(s.events[5].kind, K::Back);
  EXPECT_EQ(s.events[6].name, "PlayButton");
  EXPECT_EQ(s.events[7].kind, K::Touch);
  EXPECT_EQ(s.events[7].phase, InputEvent::Phase::Move);
  EXPECT_EQ(s.events[7].touchId, 3);
  EXPECT_FLOAT_EQ(s.events[7].a, 640.5f);
  EXPECT_EQ(s.events[8].kind, K::Mouse);
  EXPECT_EQ(s.events[8].phase, InputEvent::Phase::Up);
  EXPECT_EQ(s.events[8].button, MouseButton::Right);
  EXPECT_FLOAT_EQ(s.events[8].b, 20.0f);
  EXPECT_EQ(s.events[9].button, MouseButton::Left) << "the left button when none is named";
}

TEST(InputScript, MalformedLineIsRejectedWithItsLineNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.0 press Jump\nsoon press Jump\n", "s.txt:2: expected a time in seconds, got \"soon\""},
      {"1.0 jump\n",
       "s.txt:1: unknown event \"jump\" (press, hold, axis, pad, key, back, tap, touch, mouse, gamepad or focus)"},
      {"1.0 press\n", "s.txt:1: expected \"TIME press BUTTON\""},
      {"\n\n1.0 hold Punch\n", "s.txt:3: expected \"TIME hold BUTTON SECONDS\""},
      {"1.0 hold Punch -1\n", "s.txt:1: hold duration must be positive"},
      {"1.0 axis Vertical up\n", "s.txt:1: expected an axis value, got \"up\""},
      {"1.0 key Enter\n", "s.txt:1: unknown key \"Enter\""},
      {"1.0 back now\n", "s.txt:1: expected \"TIME back\""},
      {"-2 back\n", "s.txt:1: time must not be negative"},
      {"1.0\n", "s.txt:1: expected an event after the time"},
      {"nan back\n", "s.txt:1: expected a time in seconds, got \"nan\""},
      {"1.0 touch down 1 640\n", "s.txt:1: expected \"TIME touch down|move|up ID X Y\""},
      {"1.0 touch press 1 640 360\n", "s.txt:1: expected down, move or up, got \"press\""},
      {"1.0 touch down -1 640 360\n", "s.txt:1: expected a touch id from 0 to 999, got \"-1\""},
      {"1.0 touch down 1000 640 360\n", "s.txt:1: expected a touch id from 0 to 999, got \"1000\""},
      {"1.0 touch up 1 left 360\n", "s.txt:1: expected an x position in pixels, got \"left\""},
      {"1.0 mouse down 10 20 side\n", "s.txt:1: expected left, right or middle, got \"side\""},
      {"1.0 mouse move 10 20 left\n", "s.txt:1: expected \"TIME mouse move X Y\""},
      {"1.0 mouse up 10\n", "s.txt:1: expected \"TIME mouse down|up X Y [left|right|middle]\""},
      {"1.0 mouse\n", "s.txt:1: expected \"TIME mouse down|move|up X Y [left|right|middle]\""},
  };
  for (const auto& [text, message] : cases) {
    try {
      InputScript::parse(text, "s.txt");
      // Reached when parse returns normally. This records a failure without leaving the loop, so
      // the remaining rows still run.
      ADD_FAILURE() << "accepted " << text;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
  // A file that cannot be opened is reported with the same exception type as a bad line, so a
  // caller needs one handler.
  EXPECT_THROW(InputScript::load("/nonexistent/script.txt"), InputScriptError);
}

class PlayerFixture : public ::testing::Test {
 protected:
  // Call this once, before any frame, since the script times in these tests are counted from the
  // start of the world's clock.
  void play(const std::string& text) {
    input.install(world);
    player = std::make_unique<InputScriptPlayer>(InputScript::parse(text, "s.txt"), input);
    player->install(world);
  }
  // Runs frames of 1/60 s until the frame that starts at `t` seconds has run.
  void runTo(double t) {
    while (world.unscaledTime() < t - 1e-6) world.frame(1.0f / 60.0f);
    // The loop stops once the clock has reached t, and this runs the frame that starts there: for
    // 0.5, thirty frames and then one more. The 1e-6 allows for rounding in the summed steps,
    // which could otherwise cost an extra frame. At least one frame runs even when t has already
    // passed.
    world.frame(1.0f / 60.0f);
  }
  World world;
  Input input;
  std::unique_ptr<InputScriptPlayer> player;
};

TEST_F(PlayerFixture, PressIsDownForOneFrameAndHoldLastsItsTime) {
  play("0.5 press Jump\n1.0 hold Punch 0.5\n");
  // Ends with the frame just before the press, so the next single frame is the one starting at
  // 0.5.
  runTo(0.5 - 1.0 / 60);
  EXPECT_FALSE(input.getButton("Jump"));
  world.frame(1.0f / 60);
  EXPECT_TRUE(input.getButtonDown("Jump"));
  world.frame(1.0f / 60);
  EXPECT_FALSE(input.getButton("Jump"));
  EXPECT_TRUE(input.getButtonUp("Jump"));

  runTo(1.0);
  EXPECT_TRUE(input.getButtonDown("Punch"));
  runTo(1.4);
  EXPECT_TRUE(input.getButton("Punch"));
  runTo(1.5);
  // The hold began at 1.0 and lasts 0.5, so the button is already up in the frame that starts at
  // 1.5. That release is the script's last act, and the player is finished in the same frame.
  EXPECT_FALSE(input.getButton("Punch"));
  EXPECT_TRUE(player->finished());
}

TEST_F(PlayerFixture, KeysAxesPadAndBack) {
  play("0 axis Vertical 1\n0 key 2\n0 pad 0.3 0\n0.1 back\n0.2 axis Vertical 0\n");
  world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
  EXPECT_TRUE(input.getKeyDown("2"));
  EXPECT_EQ(input.padDrag(), glm::vec2(0.3f, 0.0f));
  // The key and the pad drag last a single frame, whereas the axis keeps its value until another
  // axis line changes it, which is why it is still 1 at 0.1.
  world.frame(1.0f / 60);
  EXPECT_FALSE(input.getKey("2"));
  EXPECT_EQ(input.padDrag(), glm::vec2(0.0f));
  runTo(0.1);
  EXPECT_TRUE(input.backKeyDown());
  EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
  runTo(0.2);
  EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.0f);
}

// `gamepad button a` is the controller's button down for one frame, as `key` is for a key.
TEST_F(PlayerFixture, AGamepadButtonLineIsDownForOneFrame) {
  play("0.1 gamepad button start\n0.2 gamepad axis leftx -0.5\n");
  runTo(0.1);
  EXPECT_TRUE(input.getGamepadButtonDown("start"));
  world.frame(1.0f / 60);
  EXPECT_FALSE(input.getGamepadButtonDown("start"));
  runTo(0.2);
  EXPECT_FLOAT_EQ(input.gamepadAxisValue("leftx"), -0.5f);
  // Scripted gamepad lines also count as use of the device, just as a real controller would.
  EXPECT_EQ(input.lastDevice(), InputDevice::Gamepad);
}

// Script fingers and the mouse reach Input's touches exactly as the platform's events do.
TEST_F(PlayerFixture, TouchAndMouseLinesFeedTheTouches) {
  play(
      "0.1 touch down 2 100 200\n0.1 mouse down 50 60\n"
      "0.2 touch move 2 110 190\n0.2 mouse move 70 60\n0.2 mouse down 1 1 right\n"
      "0.3 touch up 2 110 190\n0.3 mouse up 70 60 left\n");
  runTo(0.1);
  ASSERT_EQ(input.touches().size(), 2u);
  ASSERT_NE(input.touch(2), nullptr);
  EXPECT_EQ(input.touch(2)->phase, TouchPhase::Began);
  EXPECT_EQ(input.touch(2)->position, glm::vec2(100, 200));
  ASSERT_NE(input.touch(Input::kMouseTouchId), nullptr) << "the left button is touch -1";
  EXPECT_EQ(input.touch(Input::kMouseTouchId)->position, glm::vec2(50, 60));
  EXPECT_TRUE(input.getMouseButtonDown(MouseButton::Left));

  runTo(0.2);
  EXPECT_EQ(input.touch(2)->phase, TouchPhase::Moved);
  // From (100, 200) to (110, 190) is (10, -10).
  EXPECT_EQ(input.touch(2)->delta, glm::vec2(10, -10));
  // From (50, 60) to (70, 60) is (20, 0). The right button goes down at (1, 1) in the same frame,
  // and that position must not pull the left button's touch along.
  EXPECT_EQ(input.touch(Input::kMouseTouchId)->delta, glm::vec2(20, 0));
  EXPECT_TRUE(input.getMouseButtonDown(MouseButton::Right));
  EXPECT_EQ(input.touches().size(), 2u) << "the right button is no touch";

  runTo(0.3);
  // A touch that has ended stays in the list for the frame in which it ends, so its phase can be
  // read, and is gone after the next frame.
  EXPECT_EQ(input.touch(2)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.touch(Input::kMouseTouchId)->phase, TouchPhase::Ended);
  EXPECT_TRUE(input.getMouseButtonUp(MouseButton::Left));
  // The script never lifts the right button, and releasing the left one must not affect it.
  EXPECT_TRUE(input.getMouseButton(MouseButton::Right));
  world.frame(1.0f / 60);
  EXPECT_TRUE(input.touches().empty());
}

// A move without the left button held drags nothing, and an up without a down ends nothing.
TEST_F(PlayerFixture, MouseMovesOnlyDragWhileTheLeftButtonIsDown) {
  play("0.1 mouse move 10 10\n0.1 mouse up 10 10\n0.2 mouse down 10 10 middle\n0.2 mouse move 30 10\n");
  runTo(0.2);
  // The middle button is down during the second move, which still makes no touch: just the left
  // button stands in for a finger.
  EXPECT_TRUE(input.touches().empty());
  EXPECT_TRUE(input.getMouseButton(MouseButton::Middle));
}

}  // namespace
}  // namespace kb
