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
    dir = std::string(KB_BINARY_DIR) + "/test-store/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    sink = kb::Log::instance().addSink([this](const std::string& l) { logged.push_back(l); });
  }
  void TearDown() override { kb::Log::instance().removeSink(sink); }
  std::string read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void writeRaw(const std::string& text) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/store.txt") << text;
  }
};

TEST_F(Store, ValuesSurviveSaveAndReopen) {
  {
    KeyValueStore s(dir);
    EXPECT_EQ(s.getInt("unlockedLevel_ep", 0), 0) << "a fresh store gives defaults";
    s.setInt("unlockedLevel_ep", 3);
    s.setInt("RateUS", 1);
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
  EXPECT_EQ(read(dir + "/store.txt"), "i a 1\ni b 2\n");
}

TEST_F(Store, StaleTemporaryFileDoesNotHarm) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/store.txt.tmp") << "garbage from a crash";
  writeRaw("i unlockedLevel_ep 4\n");
  KeyValueStore s(dir);
  EXPECT_EQ(s.getInt("unlockedLevel_ep"), 4);
  s.setInt("RateUS", 1);
  ASSERT_TRUE(s.save());
  EXPECT_EQ(KeyValueStore(dir).getInt("unlockedLevel_ep"), 4);
}

struct CorruptCase {
  const char* text;
  const char* why;
};

class CorruptStore : public Store, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptStore, IsMovedAsideWithAWarningAndDefaultsAreUsed) {
  writeRaw(GetParam().text);
  KeyValueStore s(dir);
  EXPECT_EQ(s.getInt("unlockedLevel_ep", 0), 0);
  ASSERT_TRUE(s.setAside());
  EXPECT_EQ(*s.setAside(), dir + "/store.txt.corrupt-1");
  EXPECT_EQ(read(*s.setAside()), GetParam().text) << "the broken file is kept, not lost";
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], "warning: store " + dir + "/store.txt " + GetParam().why + "; moved to " + *s.setAside() +
                           ", using defaults");
  s.setInt("unlockedLevel_ep", 1);
  ASSERT_TRUE(s.save());
  EXPECT_EQ(KeyValueStore(dir).getInt("unlockedLevel_ep"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, CorruptStore,
                         ::testing::Values(CorruptCase{"i unlockedLevel_ep three\n", "line 1 has a bad integer"},
                                           CorruptCase{"i a 1\nx b 2\n", "line 2 has an unknown kind"},
                                           CorruptCase{"\x01\x02garbage", "line 1 is malformed"},
                                           CorruptCase{"s k bad\\q\n", "line 1 has a bad escape"},
                                           CorruptCase{"i a 99999999999\n", "line 1 has a bad integer"}));

TEST_F(Store, SecondCorruptionGetsANewName) {
  writeRaw("junk\n");
  { KeyValueStore s(dir); }
  writeRaw("junk again\n");
  KeyValueStore s(dir);
  ASSERT_TRUE(s.setAside());
  EXPECT_EQ(*s.setAside(), dir + "/store.txt.corrupt-2");
}

TEST_F(Store, SavedWritesAreTraced) {
  std::vector<std::string> events;
  kb::Trace::setSink([&](const std::string& ev, const std::vector<kb::TraceField>& f) {
    events.push_back(ev + " " + f[0].key + "=" + *f[0].value.as<std::string>() + " " +
                     std::to_string(*f[1].value.as<int>()));
  });
  KeyValueStore s(dir);
  s.setInt("unlockedLevel_ep", 2);
  EXPECT_TRUE(events.empty()) << "a write is traced when it is saved";
  s.save();
  s.save();
  kb::Trace::setSink(nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"store key=unlockedLevel_ep 2"}));
}

TEST_F(Store, UnwritableFolderReportsFailure) {
  writeRaw("");
  std::filesystem::create_directories(dir + "/blocked");
  KeyValueStore s(dir + "/store.txt/sub");  // a folder below a file cannot exist
  s.setInt("a", 1);
  EXPECT_FALSE(s.save());
  EXPECT_EQ(logged.size(), 1u);
}

TEST_F(Store, DefaultFolderFollowsXdg) {
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-here", 1);
  EXPECT_EQ(KeyValueStore::defaultFolder(), "/tmp/xdg-here/keepblade");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(KeyValueStore::defaultFolder(), std::string(std::getenv("HOME")) + "/.local/share/keepblade");
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
