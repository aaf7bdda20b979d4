/*
 * Checks how the per-user folder of each kind is worked out from the environment: its XDG variable
 * if absolute, otherwise a default below HOME, otherwise an empty path. The fixture clears the
 * variables before the test and restores them afterwards. The test walks a table, setting up to
 * two variables for a row and clearing them again, so that rows do not affect each other.
 */
#include "engine/core/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using kb::UserFolders;
using Kind = UserFolders::Kind;

// Sets the variables of one case and puts the runner's own back afterwards.
class UserFoldersTest : public ::testing::Test {
 protected:
  const std::vector<std::string> names = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                          "XDG_CACHE_HOME"};
  // Runs parallel to names by index; nullopt stands for a variable that was unset, which differs
  // from one set to an empty text.
  std::vector<std::optional<std::string>> saved;
  void SetUp() override {
    for (const auto& n : names) {
      const char* v = std::getenv(n.c_str());
      // The value is copied before unsetenv, which may invalidate the pointer from getenv.
      saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(n.c_str());
    }
  }
  // googletest also calls this after a failed assertion, so the runner's environment comes back
  // either way.
  void TearDown() override {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (saved[i])
        setenv(names[i].c_str(), saved[i]->c_str(), 1);
      else
        unsetenv(names[i].c_str());
  }
};

struct Case {
  Kind kind;
  const char* variable;
  const char* xdg;   // nullptr: unset
  const char* home;  // nullptr: unset
  const char* want;  // "" when unknown
};

TEST_F(UserFoldersTest, EachKindFollowsItsVariableThenHomeAndOnlyAbsolutePathsCount) {
  const Case cases[] = {
      {Kind::Config, "XDG_CONFIG_HOME", "/x/conf", "/home/p", "/x/conf/keepblade"},
      {Kind::Config, "XDG_CONFIG_HOME", nullptr, "/home/p", "/home/p/.config/keepblade"},
      {Kind::Data, "XDG_DATA_HOME", "/x/data", "/home/p", "/x/data/keepblade"},
      {Kind::Data, "XDG_DATA_HOME", nullptr, "/home/p", "/home/p/.local/share/keepblade"},
      {Kind::Data, "XDG_DATA_HOME", "relative/data", "/home/p", "/home/p/.local/share/keepblade"},
      {Kind::Data, "XDG_DATA_HOME", "", "/home/p", "/home/p/.local/share/keepblade"},
      {Kind::State, "XDG_STATE_HOME", nullptr, "/home/p", "/home/p/.local/state/keepblade"},
      {Kind::Cache, "XDG_CACHE_HOME", nullptr, "/home/p", "/home/p/.cache/keepblade"},
      {Kind::Cache, "XDG_CACHE_HOME", "/x/cache", nullptr, "/x/cache/keepblade"},
      // No home: the folder is unknown, never the working folder.
      {Kind::Data, "XDG_DATA_HOME", nullptr, nullptr, ""},
      {Kind::Config, "XDG_CONFIG_HOME", "rel", "", ""},
      {Kind::State, "XDG_STATE_HOME", nullptr, "home/p", ""},
  };
  for (const Case& c : cases) {
    // A null pointer leaves the variable unset, while "" sets it to an empty text; both must lead
    // to the HOME default.
    if (c.xdg) setenv(c.variable, c.xdg, 1);
    if (c.home) setenv("HOME", c.home, 1);
    EXPECT_EQ(UserFolders::of(c.kind), c.want)
        << c.variable << "=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    unsetenv(c.variable);
    unsetenv("HOME");
  }
  // Relies on the loop having cleared both variables after its last row.
  EXPECT_EQ(UserFolders::whyUnknown(Kind::Data), "neither XDG_DATA_HOME nor HOME is set to an absolute path");
}

}  // namespace
