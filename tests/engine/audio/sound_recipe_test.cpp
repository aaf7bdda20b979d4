/*
 * Checks how recipe text becomes a sound recipe and how faults are reported. Faulty texts go
 * through one table, and each must give a single-line message that names the file and, where one
 * field is to blame, its path. A correct music recipe is followed down to the beats and velocities
 * of its notes, and note names are turned into frequencies on their own. Only the missing-file
 * test goes to the disk; the others parse strings in memory.
 */
#include "engine/audio/sound_recipe.h"

#include <gtest/gtest.h>

#include "engine/core/data_error.h"

namespace {

// Returns the message of the DataError, or an empty text if the recipe was accepted, which fails
// the comparison below since no expected message is empty. Other exception types pass through and
// fail the test.
std::string errorOf(const std::string& json) {
  try {
    kb::parseSoundRecipe(json, "data/sounds/x.json", "x");
  } catch (const kb::DataError& e) {
    return e.what();
  }
  return "";
}

TEST(SoundRecipe, FaultsNameTheFileAndTheFieldPath) {
  struct Case {
    const char* json;
    const char* message;
  };
  // 4294989346 is 2^32 + 22050, so cut to 32 bits it would pass as a valid rate. The unfinished
  // text has 26 characters, so column 27 is just past its end. 512 bars of 16 beats at tempo 20
  // last 24576 s, almost seven hours. Array indexes in a path count from 0, but notes within a
  // string count from 1.
  const Case cases[] = {
      {R"({"length": 1, "layers": [{"gain": "loud"}]})",
       "data/sounds/x.json: layers[0].gain: expected a number, got \"loud\""},
      {R"({"length": 1, "layers": [{}, {"filter": {"type": "comb"}}]})",
       "data/sounds/x.json: layers[1].filter.type: expected one of lowpass, highpass, bandpass, got \"comb\""},
      {R"({"length": 1, "layers": [{"colour": "pink"}]})", "data/sounds/x.json: layers[0].colour: unknown field"},
      {R"({"layers": [{}]})", "data/sounds/x.json: length: missing field"},
      {R"({"length": 1, "layers": [{"source": "voice", "phonemes": "h e q"}]})",
       "data/sounds/x.json: layers[0].phonemes: unknown phoneme \"q\""},
      {R"({"length": 1, "layers": [{"envelope": {"attack": -1}}]})",
       "data/sounds/x.json: layers[0].envelope.attack: expected a number from 0 to 30, got -1"},
      {R"({"type": "music", "instruments": {"a": {"layers": [{}]}}, "tracks": [{"instrument": "b", "notes": "A4/1"}]})",
       "data/sounds/x.json: tracks[0].instrument: no instrument named \"b\""},
      {R"({"type": "music", "instruments": {"a": {"layers": [{}]}}, "tracks": [{"instrument": "a", "notes": "A4/1 H4/1"}]})",
       "data/sounds/x.json: tracks[0].notes: note 2 \"H4/1\": \"H4\" is not a note (A0 to C8, or r for a rest)"},
      {R"({"type": "music", "instruments": {"d": {"pitched": false, "layers": [{}]}}, "tracks": [{"instrument": "d", "steps": "x.y"}]})",
       "data/sounds/x.json: tracks[0].steps: unexpected step mark 'y' (x, X, o or .)"},
      {R"({"type": "music", "length": 3, "instruments": {}, "tracks": []})",
       "data/sounds/x.json: length: a music recipe takes its length from tempo and bars"},
      {R"({"length": 1, "layers": [ )", "data/sounds/x.json: line 1, column 27: syntax error"},
      {R"({"length": 1e400, "layers": [{}]})",
       "data/sounds/x.json: line 1, column 12: number overflow parsing '1e400'"},
      {R"({"sampleRate": 4294989346, "length": 1, "layers": [{}]})",
       "data/sounds/x.json: sampleRate: expected a whole number from 8000 to 96000, got 4294989346"},
      // A note's velocity and length are plain decimals: nan, inf and exponents would make the clip NaN.
      {R"({"type": "music", "instruments": {"a": {"layers": [{}]}}, "tracks": [{"instrument": "a", "notes": "A4/1@nan"}]})",
       "data/sounds/x.json: tracks[0].notes: note 1 \"A4/1@nan\": expected a velocity from 0 to 4 after '@'"},
      {R"({"type": "music", "instruments": {"a": {"layers": [{}]}}, "tracks": [{"instrument": "a", "notes": "A4/1@1e9"}]})",
       "data/sounds/x.json: tracks[0].notes: note 1 \"A4/1@1e9\": expected a velocity from 0 to 4 after '@'"},
      {R"({"type": "music", "instruments": {"a": {"layers": [{}]}}, "tracks": [{"instrument": "a", "notes": "A4/inf"}]})",
       "data/sounds/x.json: tracks[0].notes: note 1 \"A4/inf\": expected NOTE/BEATS with a positive number of beats"},
      {R"({"type": "music", "instruments": {"a": {"layers": [{}]}}, "tracks": [{"instrument": "a", "notes": "A4/0x10"}]})",
       "data/sounds/x.json: tracks[0].notes: note 1 \"A4/0x10\": expected NOTE/BEATS with a positive number of beats"},
      // Every field within its range, yet hours of samples: refused before any is made.
      {R"({"type": "music", "sampleRate": 96000, "tempo": 20, "bars": 512, "beatsPerBar": 16,
           "instruments": {"a": {"layers": [{}]}}, "tracks": [{"instrument": "a", "notes": "A4/1"}]})",
       "data/sounds/x.json: the recipe would generate"},
      {R"({"sampleRate": 96000, "length": 120, "layers": [{"duration": 600, "repeat": {"count": 1000}}]})",
       "data/sounds/x.json: the recipe would generate"},
      {R"({"length": 1, "layers": [{"source": "voice", "phonemes": "a", "pitch": 0}]})",
       "data/sounds/x.json: layers[0].pitch: expected a pitch from 30 to 2000 Hz"},
  };
  for (const Case& c : cases) {
    std::string got = errorOf(c.json);
    // Only the length of the expected text is compared, because the two entries about too many
    // samples give just the start of their message.
    EXPECT_EQ(got.substr(0, std::string(c.message).size()), c.message) << c.json;
    EXPECT_EQ(got.find('\n'), std::string::npos) << got;
  }
}

TEST(SoundRecipe, MissingFileIsADataError) {
  EXPECT_THROW(kb::loadSoundRecipe("/nonexistent/sounds/nothing.json", "nothing"), kb::DataError);
}

TEST(SoundRecipe, MusicLengthComesFromTempoAndBars) {
  auto r = kb::parseSoundRecipe(
      R"({"type": "music", "tempo": 90, "bars": 3, "beatsPerBar": 3, "loop": true,
          "instruments": {"p": {"layers": [{}]}, "d": {"pitched": false, "layers": [{}]}},
          "tracks": [{"instrument": "p", "notes": "C4+E4/1.5 r/0.5 | A4/1@0.5", "repeat": 2},
                     {"instrument": "d", "steps": "x.o.", "step": 0.5, "at": 1}]})",
      "f", "m");
  EXPECT_FLOAT_EQ(r.length, 6.0f);  // 9 beats at 90 per minute
  EXPECT_TRUE(r.loop);
  ASSERT_EQ(r.tracks.size(), 2u);
  const auto& notes = r.tracks[0].notes;
  // The phrase holds a chord at beat 0 and an A4 at beat 2 and is 3 beats long; played twice, that
  // gives notes at beats 0, 2, 3 and 5. The bar mark takes no time.
  ASSERT_EQ(notes.size(), 4u);  // rests make no note
  // C4+E4 is one note with two frequencies, not two notes.
  EXPECT_EQ(notes[0].freqs.size(), 2u);
  EXPECT_FLOAT_EQ(notes[1].beat, 2.0f);
  EXPECT_FLOAT_EQ(notes[1].velocity, 0.5f);
  EXPECT_FLOAT_EQ(notes[2].beat, 3.0f);  // the second repeat
  const auto& hits = r.tracks[1].notes;
  // Each mark takes half a beat, starting at beat 1: the x falls on 1, the o two steps later on 1
  // + 2 * 0.5 = 2, and dots make no note.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_FLOAT_EQ(hits[0].beat, 1.0f);
  EXPECT_FLOAT_EQ(hits[1].beat, 2.0f);
  // The mark o is a softer hit than x.
  EXPECT_LT(hits[1].velocity, hits[0].velocity);
}

TEST(SoundRecipe, NoteFrequencies) {
  EXPECT_FLOAT_EQ(kb::noteFrequency("A4"), 440.0f);
  // C4 is nine semitones below A4: 440 * 2^(-9/12) = 261.626.
  EXPECT_NEAR(kb::noteFrequency("C4"), 261.626f, 0.01f);
  EXPECT_NEAR(kb::noteFrequency("C#5"), kb::noteFrequency("Db5"), 1e-3f);
  EXPECT_NEAR(kb::noteFrequency("A3"), 220.0f, 1e-3f);
  // A bad name gives a negative number, not an exception, so a caller has to test the sign: H is
  // no note letter, A lacks its octave and 44 is beyond the range.
  EXPECT_LT(kb::noteFrequency("H4"), 0.0f);
  EXPECT_LT(kb::noteFrequency("A"), 0.0f);
  EXPECT_LT(kb::noteFrequency("A44"), 0.0f);
}

}  // namespace
