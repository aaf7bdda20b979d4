/*
 * Clip text held in string literals goes through the parser, and the tests check the resulting
 * keys, events and root motion, or the error raised. The valid cases share one small looping clip
 * whose numbers are easy to work out by hand. The faulty texts must each throw a DataError whose
 * message starts with the file name and the place of the fault. No world or data directory is
 * needed.
 */
#include "engine/anim/animation_clip.h"

#include <gtest/gtest.h>

#include "engine/core/data_error.h"

namespace kb {
namespace {

// Three frames at 2 a second put the last key at (3 - 1) / 2 = 1 s. The root moves 1 m per key, so
// 2 m in a pass, and the arm turns to 90 degrees and back. The events are out of time order on
// purpose, to show that parsing sorts them.
const char* kClip = R"({"name":"walking","loop":true,"fps":2,"frames":3,
  "tracks":[{"bone":"arm","rot":[0,0,0, 90,0,0, 0,0,0],"pos":[0,1,0]}],
  "root":{"pos":[0,0,0, 0,0,1, 0,0,2],"yaw":[0,0,0]},
  "events":[{"time":0.5,"function":"showText","int":0},{"time":0.0,"function":"BackToPlay"},
            {"time":1.0,"function":"say","string":"hi"}]})";

TEST(AnimationClip, ParsesTracksRootMotionAndSortedEvents) {
  auto c = AnimationClip::parse(kClip, "walking.json");
  EXPECT_EQ(c->clipName, "walking");
  EXPECT_FLOAT_EQ(c->length(), 1.0f);
  ASSERT_EQ(c->tracks.size(), 1u);
  EXPECT_EQ(c->tracks[0].rotation.size(), 3u);
  EXPECT_EQ(c->tracks[0].position.size(), 1u);  // one key: constant
  // A quarter second lies halfway between the keys at 0 s (0 degrees) and 0.5 s (90 degrees).
  // Turning the up axis about x by an angle gives y = cos and z = sin, so atan2(z, y) returns that
  // angle.
  const glm::vec3 up = c->rotationAt(c->tracks[0], 0.25f) * glm::vec3(0, 1, 0);
  EXPECT_NEAR(glm::degrees(std::atan2(up.z, up.y)), 45.0f, 0.5f);
  ASSERT_EQ(c->events.size(), 3u);
  EXPECT_EQ(c->events[0].function, "BackToPlay");
  EXPECT_EQ(c->events[1].arg.kind, AnimationEventArg::Kind::Int);
  EXPECT_EQ(c->events[2].arg.stringValue, "hi");
}

TEST(AnimationClip, RootDeltaAccumulatesWholeLoopsAndClampsOneShots) {
  auto c = AnimationClip::parse(kClip, "walking.json");
  glm::vec3 d;
  float yaw;
  c->rootDelta(0.25, 2.75, d, yaw);  // two and a half passes at 2 m/s
  EXPECT_NEAR(d.z, 5.0f, 1e-4f);
  c->loop = false;
  // Without looping the end time is clamped to the clip's 1 s, so only the stretch from 0.5 to 1 s
  // counts: 0.5 s at 2 m/s is 1 m.
  c->rootDelta(0.5, 3.0, d, yaw);
  EXPECT_NEAR(d.z, 1.0f, 1e-4f);
}

TEST(AnimationClip, FaultsNameTheFieldPath) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The large numbers fail at different stages: 1e39 fits a double but not a float, 1e400
  // overflows even a double while the text is being read, and 4294967298 is 2^32 + 2, which would
  // wrap to a plausible 2 in 32 bits.
  const Case cases[] = {
      {R"({"name":"x","fps":10,"frames":3,"tracks":[{"bone":"a","rot":[0,0,0, 1,1]}]})",
       "x.json: tracks[0].rot: expected 3 numbers per frame"},
      {R"({"name":"x","fps":10,"frames":2,"events":[{"time":5,"function":"f"}]})",
       "x.json: events[0].time: outside the clip"},
      {R"({"name":"x","fps":10,"frames":2,"events":[{"time":0,"function":"f","int":1,"float":2}]})",
       "x.json: events[0]: an event takes at most one argument"},
      {R"({"name":"x","fps":10,"frames":2,"speed":3})", "x.json: speed: unknown field"},
      {R"({"name":"x","fps":10,"frames":2,"tracks":[{"bone":"a"}]})",
       "x.json: tracks[0]: track has neither rot nor pos"},
      {R"({"name":"x","fps":10)", "x.json: line 1, column 21: syntax error"},
      // Rates that turn clip time into NaN or read outside the keys, and numbers that do not fit.
      {R"({"name":"x","fps":1e-30,"frames":2})", "x.json: fps: must be from 0.1 to 1000 frames a second"},
      {R"({"name":"x","fps":0,"frames":2})", "x.json: fps: must be from 0.1 to 1000 frames a second"},
      {R"({"name":"x","fps":1e39,"frames":2})", "x.json: fps: the number 1e+39 is out of range"},
      {R"({"name":"x","fps":1e400,"frames":2})", "x.json: line 1, column 19: number overflow parsing '1e400'"},
      {R"({"name":"x","fps":10,"frames":4294967298})", "x.json: frames: the whole number 4294967298 is out of range"},
      {R"({"fps":10,"frames":2})", "x.json: name: missing"},
  };
  for (const Case& k : cases) {
    try {
      AnimationClip::parse(k.text, "x.json");
      ADD_FAILURE() << "no error for " << k.text;
    } catch (const DataError& e) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // and a message may carry more detail after the expected part.
      EXPECT_EQ(std::string(e.what()).rfind(k.expected, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace kb
