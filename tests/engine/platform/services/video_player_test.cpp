/*
 * Checks full-screen title sequences in two parts: playback in a simulated world, and the parsing
 * and fading of the sequence data. The playback tests start a short sequence on the world's
 * player, step fixed frames, and look at isPlaying and at the overlay object in the scene. Input
 * goes through an Input object installed into the same world, which is how a press can end the
 * video. The data tests need no world.
 */
#include "engine/platform/services/video_player.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/input/input.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Lasts 2 s, with one card that is fully opaque from 0.75 s to 1.25 s once its fades are taken
// off. Playback tests lean on the duration only.
kb::TitleSequence twoSeconds() {
  return kb::TitleSequence::parse(
      R"({"duration": 2.0, "cards": [{"text": "KEEPBLADE", "from": 0.5, "to": 1.5, "fade": 0.25}]})", "test.json");
}

class VideoPlayerTest : public ::testing::Test {
 protected:
  // Presses made on this object reach the player only through the world it is installed into.
  VideoPlayerTest() { input.install(world); }
  // Steps to an absolute unscaled time, so a changed time scale does not alter how many frames
  // run.
  void runUntil(double t) {
    while (world.unscaledTime() + 1e-9 < t) world.frame(kFrame);
  }
  kb::World world;
  kb::Input input;
};

TEST_F(VideoPlayerTest, PlaysForItsDurationInRealTimeOverEverything) {
  auto& player = kb::VideoPlayer::of(world);
  // On scaled time the 2 s would take 8 s, and the player would still be running at 2.05 s.
  world.setTimeScale(0.25f);
  player.play(twoSeconds(), glm::vec4(0, 0, 0, 1), kb::VideoControlMode::CancelOnInput);
  world.frame(kFrame);
  ASSERT_NE(world.find("VideoOverlay"), nullptr);
  world.unloadScene();
  EXPECT_NE(world.find("VideoOverlay"), nullptr) << "the overlay outlives scene loads";
  runUntil(1.95);
  EXPECT_TRUE(player.isPlaying());
  runUntil(2.05);
  EXPECT_FALSE(player.isPlaying()) << "real seconds, whatever the time scale";
  // Playback ends first; the overlay is expected to be gone one frame later.
  world.frame(kFrame);
  EXPECT_EQ(world.find("VideoOverlay"), nullptr);
}

// One way to interrupt a video. The lambdas in the table capture nothing, so they convert to the
// plain function pointer; the text names the case in a failure.
struct Cancel {
  const char* what;
  void (*press)(kb::Input&);
};
class VideoCancel : public VideoPlayerTest, public ::testing::WithParamInterface<Cancel> {};

TEST_P(VideoCancel, ATouchAClickOrAKeyEndsACancellableVideo) {
  auto& player = kb::VideoPlayer::of(world);
  player.play(twoSeconds(), glm::vec4(0, 0, 0, 1), kb::VideoControlMode::CancelOnInput);
  // Well before the end at 2 s, so a stopped player can only be due to the press.
  runUntil(0.5);
  GetParam().press(input);
  world.frame(kFrame);
  EXPECT_FALSE(player.isPlaying()) << GetParam().what;
}
INSTANTIATE_TEST_SUITE_P(Inputs, VideoCancel,
                         ::testing::Values(Cancel{"touch",
                                                  [](kb::Input& i) {
                                                    i.touchBegin(3, {100, 100});
                                                  }},
                                           Cancel{"click",
                                                  [](kb::Input& i) {
                                                    // The click uses the same call as the touch and
                                                    // differs by its pointer id of -1.
                                                    i.touchBegin(-1, {640, 360});
                                                  }},
                                           Cancel{"key", [](kb::Input& i) { i.keyDown("Return"); }},
                                           Cancel{"back", [](kb::Input& i) { i.backKey(); }}));

TEST_F(VideoPlayerTest, WithoutTheCancelModeInputDoesNotStopIt) {
  auto& player = kb::VideoPlayer::of(world);
  player.play(twoSeconds(), glm::vec4(0, 0, 0, 1), kb::VideoControlMode::Full);
  runUntil(0.5);
  // Same moment as in the cancel cases, so the control mode makes the difference.
  input.keyDown("Space");
  world.frame(kFrame);
  EXPECT_TRUE(player.isPlaying());
}

TEST_F(VideoPlayerTest, AnEmptyOrMissingNamePlaysNothing) {
  auto& player = kb::VideoPlayer::of(world);
  // Points at the real data folder, so the second name fails because that video is missing, not
  // for want of a folder.
  world.assets().setDataDir(KB_SOURCE_DIR "/data");
  EXPECT_FALSE(player.playFullScreen("", glm::vec4(0, 0, 0, 1), kb::VideoControlMode::CancelOnInput));
  EXPECT_FALSE(player.playFullScreen("no_such_video", glm::vec4(0, 0, 0, 1), kb::VideoControlMode::CancelOnInput));
  EXPECT_FALSE(player.isPlaying());
}

TEST(TitleSequenceTest, CardsFadeInAndOut) {
  kb::TitleCard c;
  c.from = 1.0f;
  c.to = 3.0f;
  c.fade = 0.5f;
  EXPECT_EQ(c.alphaAt(0.9f), 0.0f);
  // A quarter second into a half second fade: (1.25 - 1.0) / 0.5 = 0.5. The fade out mirrors it
  // with (3.0 - 2.75) / 0.5.
  EXPECT_NEAR(c.alphaAt(1.25f), 0.5f, 1e-5f);
  EXPECT_EQ(c.alphaAt(2.0f), 1.0f);
  EXPECT_NEAR(c.alphaAt(2.75f), 0.5f, 1e-5f);
  EXPECT_EQ(c.alphaAt(3.1f), 0.0f);
}

TEST(TitleSequenceTest, FaultsNameTheFileAndTheField) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Whole messages are compared, including the index of the card. The key "colour" is refused as
  // unknown before its value matters; "color" is the accepted key, so there the value is at fault.
  for (Case c : {Case{R"({"duration": "long"})", "t.json: duration: expected a number, got \"long\""},
                 Case{R"({"cards": [{"text": "A", "colour": "#fff"}]})", "t.json: cards[0].colour: unknown key"},
                 Case{R"({"cards": [{"text": "A", "color": "red"}]})",
                      "t.json: cards[0].color: expected a colour (\"#rrggbb\" or [r, g, b, a]), got \"red\""},
                 Case{R"({"cards": [{"from": 2}]})", "t.json: cards[0].text: expected a string"},
                 Case{R"({"duration": 0})", "t.json: duration: must be above 0"}}) {
    try {
      kb::TitleSequence::parse(c.json, "t.json");
      // Reached only when parse did not throw. It does not stop the test, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const kb::DataError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(TitleSequenceTest, TheShippedTitleSequenceLoads) {
  auto seq = kb::TitleSequence::load(KB_SOURCE_DIR "/data/video/title.json");
  EXPECT_GT(seq.duration, 1.0f);
  // Guards the data file itself: an edit that makes the sequence longer than 6 s fails here.
  EXPECT_LE(seq.duration, 6.0f) << "a splash, not a film";
  EXPECT_FALSE(seq.cards.empty());
}

}  // namespace
