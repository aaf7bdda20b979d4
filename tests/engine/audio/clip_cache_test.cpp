// Synthesized clips kept on disk: a recipe read again from the cache, a changed recipe or a broken
// file synthesized again, the stale file of the clip removed.
#include "engine/audio/clip_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"

namespace {

namespace fs = std::filesystem;

const char* kTone = R"({"type": "effect", "length": 0.2, "layers": [{"source": "tone", "freq": 440}]})";
const char* kLowerTone = R"({"type": "effect", "length": 0.2, "layers": [{"source": "tone", "freq": 220}]})";

struct ClipCacheTest : ::testing::Test {
  std::string dir, data, cache;
  void SetUp() override {
    dir = std::string(KB_BINARY_DIR) + "/test-clip-cache/" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A file left by an earlier run would be counted by cached() and could be read in place of a
    // fresh synthesis.
    fs::remove_all(dir);
    data = dir + "/data";
    cache = dir + "/cache";
    fs::create_directories(data + "/sounds");
    // Both variables are set before any clip is loaded: the first moves the cache into the test's
    // folder, and a switch inherited from the shell would otherwise leave the cache empty.
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    unsetenv("KEEPBLADE_SOUND_CACHE");
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next load.
  void recipe(const char* text) { std::ofstream(data + "/sounds/beep.json") << text; }
  std::vector<std::string> cached() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a missing folder yields an empty list instead of an exception; the
    // switched-off test may meet that case.
    for (const auto& e : fs::directory_iterator(cache + "/keepblade/sounds", ec)) out.push_back(e.path().string());
    return out;
  }
};

TEST_F(ClipCacheTest, AClipIsReadBackFromTheCacheAsItWasSynthesized) {
  recipe(kTone);
  const auto first = kb::loadAudioClip(data, "beep");
  // Equal samples alone would also come from synthesizing twice, so the file itself is checked
  // first.
  ASSERT_EQ(cached().size(), 1u);
  const auto again = kb::loadAudioClip(data, "beep");
  EXPECT_EQ(again->samples(), first->samples());
  EXPECT_EQ(again->sampleRate(), first->sampleRate());
}

TEST_F(ClipCacheTest, AChangedRecipeIsSynthesizedAgainAndTheStaleFileRemoved) {
  recipe(kTone);
  const auto high = kb::loadAudioClip(data, "beep");
  const std::vector<std::string> before = cached();
  recipe(kLowerTone);
  const auto low = kb::loadAudioClip(data, "beep");
  EXPECT_NE(low->samples(), high->samples());
  const std::vector<std::string> after = cached();
  // One file under another path means that the name changes with the recipe and that the old file
  // is gone.
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(after, before);
}

TEST_F(ClipCacheTest, ABrokenFileIsNotTheClip) {
  recipe(kTone);
  const auto good = kb::loadAudioClip(data, "beep");
  const std::string file = cached().at(0);
  const auto size = fs::file_size(file);
  // The second cut needs the whole file back from the first round: on a file still 7 bytes long,
  // resizing to size - 4 would lengthen it.
  for (const std::uintmax_t cut : {std::uintmax_t{7}, size - 4}) {
    fs::resize_file(file, cut);
    EXPECT_EQ(kb::loadAudioClip(data, "beep")->samples(), good->samples()) << "cut to " << cut;
    EXPECT_EQ(fs::file_size(file), size) << "written again whole";
  }
  { std::ofstream(file, std::ios::app) << "more"; }
  // Four bytes too many must not change the result either; the block above closes its stream, so
  // they are written before this load.
  EXPECT_EQ(kb::loadAudioClip(data, "beep")->samples(), good->samples());
}

TEST_F(ClipCacheTest, NoCacheWhenSwitchedOff) {
  setenv("KEEPBLADE_SOUND_CACHE", "off", 1);
  recipe(kTone);
  kb::loadAudioClip(data, "beep");
  EXPECT_TRUE(cached().empty());
  unsetenv("KEEPBLADE_SOUND_CACHE");
}

}  // namespace
