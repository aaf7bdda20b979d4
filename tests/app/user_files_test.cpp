// Where the player's files go: the settings apart from the progress, the move of the settings out
// of an earlier build's single store, and a run without a home folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings_split.h"
#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;
using app::SettingsSplit;
using kb::KeyValueStore;
using kbtest::slurp;

// Progress and settings as an earlier build kept them, all in store.txt.
const std::string kOldStore =
    "i music_volume 30\n"
    "i unlockedLevel_ep 4\n"
    "s binding_key_Punch T\n"
    "s graphics_quality low\n"
    "s mouse_look captured\n"
    "i RateUS 1\n";

// Each test starts with kOldStore in data/store.txt, while the config folder is only a path that
// nobody has created yet. A test can therefore block that path with a file, or check what the
// split writes there.
class SettingsSplitTest : public ::testing::Test {
 protected:
  // A folder of each test's own: ctest runs them side by side.
  std::string dir = kbtest::programTmpDir(std::string("settings-split-") +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Both paths are built from dir, so they must stay declared after it: members are initialised in
  // the order of their declaration.
  std::string data = dir + "/data", config = dir + "/config";
  std::vector<std::string> logged;
  int sink = 0;
  void SetUp() override {
    fs::create_directories(data);
    std::ofstream(data + "/store.txt") << kOldStore;
    // The sink captures this fixture, and the log is a process-wide instance that outlives it.
    // TearDown has to remove the sink, or a later log line would write into a destroyed vector.
    sink = kb::Log::instance().addSink([this](const std::string& line) { logged.push_back(line); });
  }
  void TearDown() override { kb::Log::instance().removeSink(sink); }
};

TEST_F(SettingsSplitTest, SettingsMoveOutOnceAndTheOldFileIsKept) {
  KeyValueStore progress(data);
  auto settings = SettingsSplit::open(progress, config);
  ASSERT_TRUE(settings);
  // Read back from the files, as the next start reads them.
  const KeyValueStore movedSettings(config, "settings.txt"), movedProgress(data);
  EXPECT_EQ(movedSettings.getInt("music_volume"), 30);
  EXPECT_EQ(movedSettings.getString("binding_key_Punch"), "T");
  EXPECT_EQ(movedSettings.getString("graphics_quality"), "low");
  EXPECT_EQ(movedSettings.getString("mouse_look"), "captured");
  EXPECT_FALSE(movedSettings.hasKey("unlockedLevel_ep"));
  EXPECT_EQ(movedProgress.getInt("unlockedLevel_ep"), 4);
  EXPECT_EQ(movedProgress.getInt("RateUS"), 1);
  for (const char* key : {"music_volume", "binding_key_Punch", "graphics_quality", "mouse_look"})
    EXPECT_FALSE(movedProgress.hasKey(key)) << key;
  EXPECT_EQ(slurp(data + "/store.txt.before-split"), kOldStore);
  ASSERT_EQ(logged.size(), 1u);
  // rfind with position 0 matches only at the start of the line, so the text after the two paths
  // may change freely.
  EXPECT_EQ(logged[0].rfind("settings: moved from " + data + "/store.txt to " + config + "/settings.txt", 0), 0u);

  // The next start finds the settings in place and touches nothing.
  logged.clear();
  KeyValueStore again(data);
  ASSERT_TRUE(SettingsSplit::open(again, config));
  EXPECT_TRUE(logged.empty());
  // A second move would replace the backup with the already split store. Equality with kOldStore
  // shows that the first backup survived.
  EXPECT_EQ(slurp(data + "/store.txt.before-split"), kOldStore);
}

TEST_F(SettingsSplitTest, AFailedMoveKeepsEveryKeyWhereItWasAndWarns) {
  // A regular file on the config path makes it impossible to create a folder there, so the move
  // fails whatever the user's rights are.
  std::ofstream(config) << "a file where the config folder belongs";
  KeyValueStore progress(data);
  EXPECT_FALSE(SettingsSplit::open(progress, config)) << "the settings stay in the progress store this run";
  EXPECT_EQ(slurp(data + "/store.txt"), kOldStore);
  const KeyValueStore kept(data);
  EXPECT_EQ(kept.getInt("music_volume"), 30);
  EXPECT_EQ(kept.getString("binding_key_Punch"), "T");
  EXPECT_EQ(kept.getInt("unlockedLevel_ep"), 4);
  EXPECT_FALSE(fs::exists(data + "/store.txt.before-split"));
  bool warned = false;
  // Other lines may be logged around the warning; |= keeps the one match whatever follows it.
  for (const auto& line : logged) warned |= line.rfind("warning: settings: cannot move them from ", 0) == 0;
  EXPECT_TRUE(warned);
}

TEST_F(SettingsSplitTest, AStoreWithoutSettingsIsLeftAlone) {
  // Opening the stream truncates the file, so this replaces the store that SetUp wrote.
  std::ofstream(data + "/store.txt") << "i unlockedLevel_ep 2\n";
  KeyValueStore progress(data);
  // Having nothing to move still counts as success: the result is set, yet neither settings.txt
  // nor a backup appears.
  ASSERT_TRUE(SettingsSplit::open(progress, config));
  EXPECT_FALSE(fs::exists(config + "/settings.txt"));
  EXPECT_FALSE(fs::exists(data + "/store.txt.before-split"));
  EXPECT_EQ(slurp(data + "/store.txt"), "i unlockedLevel_ep 2\n");
}

// The whole program in a fresh home: the files land in the XDG folders under it.
std::string homeRun(const std::string& home, const std::string& args) {
  // With the XDG variables removed, HOME alone decides the folders. The trailing space is needed
  // because runProgram puts the program's path directly behind this string.
  const std::string env =
      "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME=" + home + " KEEPBLADE_SOUND_CACHE=off ";
  kbtest::ProgramResult r = kbtest::runProgram(args, env);
  // Status and output share one string, so the expected "0 " below means both a successful exit
  // and a run that printed nothing.
  return std::to_string(r.status) + " " + r.out;
}

TEST(UserFiles, AnEarlierStoreInAFreshHomeIsSplitIntoTheXdgFolders) {
  const std::string home = kbtest::programTmpDir("fresh-home");
  fs::create_directories(home + "/.local/share/keepblade");
  std::ofstream(home + "/.local/share/keepblade/store.txt") << kOldStore;
  EXPECT_EQ(homeRun(home, "--headless --frames 2 --scene Sandbox"), "0 ");
  const KeyValueStore settings(home + "/.config/keepblade", "settings.txt");
  EXPECT_EQ(settings.getInt("music_volume"), 30);
  EXPECT_EQ(settings.getString("binding_key_Punch"), "T");
  EXPECT_EQ(KeyValueStore(home + "/.local/share/keepblade").getInt("unlockedLevel_ep"), 4);
  EXPECT_FALSE(KeyValueStore(home + "/.local/share/keepblade").hasKey("music_volume"));
  EXPECT_EQ(slurp(home + "/.local/share/keepblade/store.txt.before-split"), kOldStore);
}

TEST(UserFiles, WithoutAHomeTheRunStopsAndSaysWhy) {
  // HOME goes as well as the XDG folders, which leaves no base for the default paths. runProgram
  // still sets XDG_STATE_HOME in front of this, and that does not count as a place for the
  // progress.
  const kbtest::ProgramResult r = kbtest::runProgram(
      "--headless --frames 1 --scene Sandbox", "env -u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME ");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out,
            "keepblade: no folder for the progress: neither XDG_DATA_HOME nor HOME is set to an absolute path (or "
            "give --save-dir DIR)\n");
}

}  // namespace
