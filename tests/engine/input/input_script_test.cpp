#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script_player.h"

namespace kb {
namespace {

TEST(InputScript, ParsesEveryEventKindInTimeOrder) {
  const InputScript s = InputScript::parse(
      "# a comment line\n"
      "1.0 press Jump\n"
      "0.5 hold Punch 0.5   # trailing comment\n"
      "\n"
      "0.0 axis Vertical 1\n"
      "2.0 pad 0.3 -0.1\n"
      "3 key 1\n"
      "4.0 back\n"
      "5.0 tap PlayButton\n",
      "s.txt");
  ASSERT_EQ(s.events.size(), 7u);
  using K = InputEvent::Kind;
  EXPECT_EQ(s.events[0].kind, K::Axis);
  EXPECT_EQ(s.events[0].line, 5);
  EXPECT_EQ(s.events[1].kind, K::Hold);
  EXPECT_FLOAT_EQ(s.events[1].a, 0.5f);
  EXPECT_EQ(s.events[2].kind, K::Press);
  EXPECT_EQ(s.events[2].name, "Jump");
  EXPECT_EQ(s.events[3].kind, K::Pad);
  EXPECT_FLOAT_EQ(s.events[3].b, -0.1f);
  EXPECT_EQ(s.events[4].kind, K::Key);
  EXPECT_EQ(s.events[5].kind, K::Back);
  EXPECT_EQ(s.events[6].name, "PlayButton");
}

TEST(InputScript, MalformedLineIsRejectedWithItsLineNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.0 press Jump\nsoon press Jump\n", "s.txt:2: expected a time in seconds, got \"soon\""},
      {"1.0 jump\n", "s.txt:1: unknown event \"jump\" (press, hold, axis, pad, key, back or tap)"},
      {"1.0 press\n", "s.txt:1: expected \"TIME press BUTTON\""},
      {"\n\n1.0 hold Punch\n", "s.txt:3: expected \"TIME hold BUTTON SECONDS\""},
      {"1.0 hold Punch -1\n", "s.txt:1: hold duration must be positive"},
      {"1.0 axis Vertical up\n", "s.txt:1: expected an axis value, got \"up\""},
      {"1.0 key Enter\n", "s.txt:1: unknown key \"Enter\""},
      {"1.0 back now\n", "s.txt:1: expected \"TIME back\""},
      {"-2 back\n", "s.txt:1: time must not be negative"},
      {"1.0\n", "s.txt:1: expected an event after the time"},
      {"nan back\n", "s.txt:1: expected a time in seconds, got \"nan\""},
  };
  for (const auto& [text, message] : cases) {
    try {
      InputScript::parse(text, "s.txt");
      ADD_FAILURE() << "accepted " << text;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
  EXPECT_THROW(InputScript::load("/nonexistent/script.txt"), InputScriptError);
}

class PlayerFixture : public ::testing::Test {
 protected:
  void play(const std::string& text) {
    input.install(world);
    player = std::make_unique<InputScriptPlayer>(InputScript::parse(text, "s.txt"), input);
    player->install(world);
  }
  // Runs frames of 1/60 s until the frame that starts at `t` seconds has run.
  void runTo(double t) {
    while (world.unscaledTime() < t - 1e-6) world.frame(1.0f / 60.0f);
    world.frame(1.0f / 60.0f);
  }
  World world;
  Input input;
  std::unique_ptr<InputScriptPlayer> player;
};

TEST_F(PlayerFixture, PressIsDownForOneFrameAndHoldLastsItsTime) {
  play("0.5 press Jump\n1.0 hold Punch 0.5\n");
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
  EXPECT_FALSE(input.getButton("Punch"));
  EXPECT_TRUE(player->finished());
}

TEST_F(PlayerFixture, KeysAxesPadBackAndTaps) {
  play("0 axis Vertical 1\n0 key 2\n0 pad 0.3 0\n0.1 back\n0.1 tap PlayButton\n0.2 axis Vertical 0\n");
  world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
  EXPECT_TRUE(input.getKeyDown("2"));
  EXPECT_EQ(input.padDrag(), glm::vec2(0.3f, 0.0f));
  world.frame(1.0f / 60);
  EXPECT_FALSE(input.getKey("2"));
  EXPECT_EQ(input.padDrag(), glm::vec2(0.0f));
  runTo(0.1);
  EXPECT_TRUE(input.backKeyDown());
  EXPECT_EQ(input.takeTaps(), std::vector<std::string>{"PlayButton"});
  EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
  runTo(0.2);
  EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace kb
