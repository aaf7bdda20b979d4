/*
 * Runs KeyValueStore against real files: loading, saving, recovery from damaged files and the
 * rules for progress values. Opening a store reads store.txt; if the file is damaged or cannot be
 * used, it is copied or moved to another name, which setAside reports. Setters change the open
 * store, and save brings the changes to disk. The fixture gives each test its own folder and
 * collects log lines, so a test can compare values, warnings and the files left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/key_value_store.h"

using kb::KeyValueStore;

namespace {

struct Store : ::testing::Test {
  std::string dir;
  std::vector<std::string> logged;
  int sink = 0;
  void SetUp() override {
    // For a parameterised test the name ends in `/0`, `/1` and so on, so each case gets a
    // subfolder of its own.
    dir = std::string(KB_BINARY_DIR) + "/test-store/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Copies left by an earlier run would push the next one to `corrupt-2` and break the exact
    // names expected below.
    std::filesystem::remove_all(dir);
    sink = kb::Log::instance().addSink([this](const std::string& l) { logged.push_back(l); });
  }
  // The sink holds a pointer to this fixture, so it must be gone before the fixture is destroyed.
  void TearDown() override { kb::Log::instance().removeSink(sink); }
  std::string read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void writeRaw(const std::string& text) {
    // An output stream creates no folders. The unnamed stream below closes at the end of its
    // statement, so a store opened next sees the full text.
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/store.txt") << text;
  }
};

TEST_F(Store, ValuesSurviveSaveAndReopen) {
  {
    // The inner block ends this store before the next one opens, so the values checked later come
    // from disk.
    KeyValueStore s(dir);
    EXPECT_EQ(s.getInt("unlockedLevel_ep", 0), 0) << "a fresh store gives defaults";
    s.setInt("unlockedLevel_ep", 3);
    s.setInt("RateUS", 1);
    // Entries take one line each, so the line break and the backslash must be escaped on saving
    // and restored on loading.
    s.setString("name", "two\nlines \\ and more");
    ASSERT_TRUE(s.save());
  }
  KeyValueStore again(dir);
  EXPECT_EQ(again.getInt("unlockedLevel_ep"), 3);
  EXPECT_EQ(again.getInt("RateUS"), 1);
  EXPECT_EQ(again.getString("name"), "two\nlines \\ and more");
  EXPECT_FALSE(again.setAside());
}

TEST_F(Store, OnlySavedValuesReachTheDisk) {
  KeyValueStore s(dir);
  s.setInt("a", 1);
  ASSERT_TRUE(s.save());
  s.setInt("a", 2);  // not saved
  // A second store on the same folder shows what is on disk: 1, while the first already holds 2.
  KeyValueStore other(dir);
  EXPECT_EQ(other.getInt("a"), 1);
}

TEST_F(Store, SaveReplacesTheFileAtomically) {
  KeyValueStore s(dir);
  s.setInt("a", 1);
  ASSERT_TRUE(s.save());
  s.setInt("b", 2);
  ASSERT_TRUE(s.save());
  EXPECT_FALSE(std::filesystem::exists(dir + "/store.txt.tmp")) << "no temporary file is left behind";
  // Each line holds a kind letter, the key and the value; `i` marks an integer and `s` a string.
  EXPECT_EQ(read(dir + "/store.txt"), "i a 1\ni b 2\n");
}

TEST_F(Store, StaleTemporaryFileDoesNotHarm) {
  std::filesystem::create_directories(dir);
  // What an interrupted save leaves behind must neither be loaded nor stop the next save.
  std::ofstream(dir + "/store.txt.tmp") << "garbage from a crash";
  writeRaw("i unlockedLevel_ep 4\n");
  KeyValueStore s(dir);
  EXPECT_EQ(s.getInt("unlockedLevel_ep"), 4);
  s.setInt("RateUS", 1);
  ASSERT_TRUE(s.save());
  EXPECT_EQ(KeyValueStore(dir).getInt("unlockedLevel_ep"), 4);
}

struct CorruptCase {
  const char* text;  // each case also holds the good line "i unlockedLevel_ep 5"
  // The exact wording expected between the file name and the rest of the warning.
  const char* why;
};

class CorruptStore : public Store, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptStore, ABadLineCostsThatLineOnly) {
  writeRaw(GetParam().text);
  KeyValueStore s(dir);
  EXPECT_EQ(s.getInt("unlockedLevel_ep", 0), 5) << "the good lines are kept";
  ASSERT_TRUE(s.setAside());
  EXPECT_EQ(*s.setAside(), dir + "/store.txt.corrupt-1");
  EXPECT_EQ(read(*s.setAside()), GetParam().text) << "the broken file is kept, not lost";
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], "warning: store " + dir + "/store.txt: " + GetParam().why +
                           "; those lines are dropped, the file is copied to " + *s.setAside());
  // The store is rewritten without the bad lines: the next start is clean and keeps the progress.
  logged.clear();
  KeyValueStore again(dir);
  EXPECT_EQ(again.getInt("unlockedLevel_ep"), 5);
  EXPECT_FALSE(again.setAside());
  EXPECT_TRUE(logged.empty());
}

// The last row has two faults in one file: 99999999999 is above 2147483647, the largest 32-bit
// int, and is refused rather than cut down, while `i b` has no value. Both appear in a single
// warning, and the good line between them survives.
INSTANTIATE_TEST_SUITE_P(
    Table, CorruptStore,
    ::testing::Values(CorruptCase{"i RateUS three\ni unlockedLevel_ep 5\n", "line 1 has a bad integer"},
                      CorruptCase{"i unlockedLevel_ep 5\nx b 2\n", "line 2 has an unknown kind"},
                      CorruptCase{"\x01\x02garbage\ni unlockedLevel_ep 5\n", "line 1 is malformed"},
                      CorruptCase{"i unlockedLevel_ep 5\ns k bad\\q\n", "line 2 has a bad escape"},
                      CorruptCase{"i a 99999999999\ni unlockedLevel_ep 5\ni b\n",
                                  "line 1 has a bad integer, line 3 is malformed"}));

TEST_F(Store, CarriageReturnLineEndsAreRead) {
  // If the carriage return were kept, `5` would no longer be a clean integer and the name would
  // end in an invisible character.
  writeRaw("i unlockedLevel_ep 5\r\ns name Keep\r\n");
  KeyValueStore s(dir);
  EXPECT_EQ(s.getInt("unlockedLevel_ep"), 5);
  EXPECT_EQ(s.getString("name"), "Keep");
  EXPECT_FALSE(s.setAside());
}

TEST_F(Store, ManyBadLinesGiveOneShortWarning) {
  std::string text = "i unlockedLevel_ep 5\n";
  for (int i = 0; i < 100; ++i) text += "junk\n";
  writeRaw(text);
  KeyValueStore s(dir);
  EXPECT_EQ(s.getInt("unlockedLevel_ep"), 5);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("line 6 is malformed and 95 more bad lines"), std::string::npos) << logged[0];
}

// A link planted at the temporary file's name must not make a save overwrite what it points at.
TEST_F(Store, ALinkAtTheTemporaryFileIsNotFollowed) {
  writeRaw("i unlockedLevel_ep 2\n");
  std::ofstream(dir + "/precious.txt") << "the player's own file";
  std::filesystem::create_symlink(dir + "/precious.txt", dir + "/store.txt.tmp");
  KeyValueStore s(dir);
  s.setInt("RateUS", 1);
  ASSERT_TRUE(s.save());
  EXPECT_EQ(read(dir + "/precious.txt"), "the player's own file");
  // The keys come out in sorted order, with capitals first, not in the order they were set.
  EXPECT_EQ(read(dir + "/store.txt"), "i RateUS 1\ni unlockedLevel_ep 2\n");
  // symlink_status looks at the link itself; plain status would follow it and hide the difference.
  EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir + "/store.txt")));
}

TEST_F(Store, AStoreThatIsALinkIsMovedAsideAndItsTargetLeftAlone) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/elsewhere.txt") << "i unlockedLevel_ep 7\n";
  std::filesystem::create_symlink(dir + "/elsewhere.txt", dir + "/store.txt");
  KeyValueStore s(dir);
  // The target holds 7, but a link is not read through, so the default comes back.
  EXPECT_EQ(s.getInt("unlockedLevel_ep", 0), 0);
  ASSERT_TRUE(s.setAside());
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(*s.setAside())));
  s.setInt("RateUS", 1);
  ASSERT_TRUE(s.save());
  EXPECT_EQ(read(dir + "/elsewhere.txt"), "i unlockedLevel_ep 7\n");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("is a symbolic link"), std::string::npos) << logged[0];
}

TEST_F(Store, ProgressStoredAsAStringIsDroppedWithAWarningAndACopy) {
  writeRaw("s unlockedLevel_ep 5\ni RateUS 1\n");
  KeyValueStore s(dir);
  // A value of the wrong kind cannot be clamped, so the key is removed and the call reports a
  // change. The file is already rewritten below without any call to save.
  EXPECT_TRUE(s.clampInt("unlockedLevel_ep", 0, 8));
  EXPECT_FALSE(s.hasKey("unlockedLevel_ep"));
  EXPECT_EQ(s.getInt("RateUS"), 1);
  ASSERT_TRUE(s.setAside());
  EXPECT_EQ(read(*s.setAside()), "s unlockedLevel_ep 5\ni RateUS 1\n");
  EXPECT_EQ(read(dir + "/store.txt"), "i RateUS 1\n");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("unlockedLevel_ep holds a string"), std::string::npos) << logged[0];
}

TEST_F(Store, UnreadableFileIsMovedAsideAndDefaultsAreUsed) {
  std::filesystem::create_directories(dir + "/store.txt");  // a folder where the file should be
  KeyValueStore s(dir);
  EXPECT_EQ(s.getInt("unlockedLevel_ep", 0), 0);
  ASSERT_TRUE(s.setAside());
  EXPECT_TRUE(std::filesystem::is_directory(*s.setAside()));
}

TEST_F(Store, ProgressKeysOnlyGrow) {
  KeyValueStore s(dir);
  // From here on a lower value is ignored: 1 after 5 leaves 5, while 6 is taken.
  s.keepHighest("unlockedLevel_ep");
  s.setInt("unlockedLevel_ep", 5);
  s.setInt("unlockedLevel_ep", 1);
  EXPECT_EQ(s.getInt("unlockedLevel_ep"), 5);
  s.setInt("unlockedLevel_ep", 6);
  EXPECT_EQ(s.getInt("unlockedLevel_ep"), 6);
  s.setInt("RateUS", 1);
  s.setInt("RateUS", 0);
  EXPECT_EQ(s.getInt("RateUS"), 0) << "other keys may go down";
}

TEST_F(Store, ClampBringsAStoredValueIntoRangeWithOneWarning) {
  struct Case {
    int stored, expected;
    bool warned;
  };
  // Both ends belong to the range: 0 and 9 stay as they are without a warning, while -1 becomes 0
  // and 99 becomes 9.
  const Case cases[] = {{-1, 0, true}, {99, 9, true}, {0, 0, false}, {9, 9, false}, {4, 4, false}};
  for (const Case& c : cases) {
    logged.clear();
    KeyValueStore s(dir);
    s.setInt("unlockedLevel_ep", c.stored);
    EXPECT_EQ(s.clampInt("unlockedLevel_ep", 0, 9), c.warned);
    EXPECT_EQ(s.getInt("unlockedLevel_ep"), c.expected);
    EXPECT_EQ(logged.size(), c.warned ? 1u : 0u) << c.stored;
  }
  KeyValueStore s(dir);
  // Clamping a missing key must not create it.
  EXPECT_FALSE(s.clampInt("missing", 0, 9));
  EXPECT_FALSE(s.hasKey("missing"));
}

TEST_F(Store, SecondCorruptionGetsANewName) {
  writeRaw("junk\n");
  { KeyValueStore s(dir); }
  // The first copy already has the name `corrupt-1`; it must be kept, so the second takes the next
  // number.
  writeRaw("junk again\n");
  KeyValueStore s(dir);
  ASSERT_TRUE(s.setAside());
  EXPECT_EQ(*s.setAside(), dir + "/store.txt.corrupt-2");
}

TEST_F(Store, SavedWritesAreTraced) {
  std::vector<std::string> events;
  kb::Trace::setSink([&](const std::string& ev, const std::vector<kb::TraceField>& f) {
    // Field 0 carries the key as a string and field 1 the value as an int, which gives the text
    // `store key=unlockedLevel_ep 2`.
    events.push_back(ev + " " + f[0].key + "=" + *f[0].value.as<std::string>() + " " +
                     std::to_string(*f[1].value.as<int>()));
  });
  KeyValueStore s(dir);
  s.setInt("unlockedLevel_ep", 2);
  EXPECT_TRUE(events.empty()) << "a write is traced when it is saved";
  s.save();
  // Nothing has changed since the first save, so this one must add no event.
  s.save();
  // The sink refers to the local `events`, so it is removed before that goes out of scope.
  kb::Trace::setSink(nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"store key=unlockedLevel_ep 2"}));
}

TEST_F(Store, UnwritableFolderReportsFailure) {
  writeRaw("");
  std::filesystem::create_directories(dir + "/blocked");
  KeyValueStore s(dir + "/store.txt/sub");  // a folder below a file cannot exist
  s.setInt("a", 1);
  EXPECT_FALSE(s.save());
  // Opening and saving together give one log line, not one for each step.
  EXPECT_EQ(logged.size(), 1u);
}

}  // namespace
