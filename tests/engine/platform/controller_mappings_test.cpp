// Pad mappings from files and the environment, as SDL then holds them for a pad of that GUID
// (one no built-in mapping knows), and the warnings that name a bad line.
#include "engine/platform/controller_mappings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

using kb::ControllerMappings;

// A USB pad of a vendor and product no database holds.
constexpr const char* kGuid = "03000000adde0000efbe000000000000";

// Runs each test with SDL's joystick part started and the log captured, so that a test can compare
// what SDL holds for the pad with the warnings written on the way.
class ControllerMappingsTest : public ::testing::Test {
 protected:
  std::vector<std::string> logged;
  int sink = 0;
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    sink = kb::Log::instance().addSink([this](const std::string& line) { logged.push_back(line); });
  }
  void TearDown() override {
    kb::Log::instance().removeSink(sink);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  static std::string mappingOfPad() {
    // SDL allocates the returned text, so it is copied and then released with SDL_free. Null means
    // no mapping, and becomes an empty string.
    char* m = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuid));
    std::string out = m ? m : "";
    SDL_free(m);
    return out;
  }
};

TEST_F(ControllerMappingsTest, MappingLinesReachSdlAndBadLinesAreNamed) {
  ASSERT_EQ(mappingOfPad(), "") << "SDL knows this pad already: the test proves nothing";
  const std::string g = kGuid;
  const std::string text = "# a comment, then a blank line\n\n" + g +
                           ",Castle Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,\n"
                           "not a mapping\n"
                           "zzzz,Broken Pad,a:b0,\n" +
                           g + ",Other Pad,a:b1,platform:Windows,\n";
  EXPECT_EQ(ControllerMappings::addFromText(text, "db.txt"), 1);
  EXPECT_NE(mappingOfPad().find("Castle Pad,a:b0,b:b1,"), std::string::npos)
      << mappingOfPad() << " (the other platform's line is skipped)";
  EXPECT_EQ(logged, (std::vector<std::string>{
                        "warning: pads: db.txt:4: not a mapping (GUID,name,bindings...); the line is skipped",
                        "warning: pads: db.txt:5: \"zzzz\" is not a pad GUID (32 hexadecimal digits); the line is "
                        "skipped"}));
}

// All four sources map the same pad, so the name SDL ends up with shows which was read last: data
// folder, config folder, named file, then the variable itself. The returned count covers every
// mapping taken, including replaced ones, and so climbs from 2 to 4.
TEST_F(ControllerMappingsTest, TheEnvironmentWinsOverTheFilesAndAMissingFileIsNoFault) {
  const std::string dir = std::string(KB_BINARY_DIR) + "/test-pads";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/data");
  std::filesystem::create_directories(dir + "/config/keepblade");
  std::ofstream(dir + "/data/gamecontrollerdb.txt") << kGuid << ",Data Pad,a:b0,b:b1,\n";
  std::ofstream(dir + "/config/keepblade/gamecontrollerdb.txt") << kGuid << ",Config Pad,a:b0,b:b1,\n";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied before the variable is changed, since the pointer from getenv may not survive setenv.
  const std::string savedConfig = oldConfig ? oldConfig : "";
  setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);

  // Clears a value set outside the test, which would otherwise win over the files.
  unsetenv("SDL_GAMECONTROLLERCONFIG");
  setenv("SDL_GAMECONTROLLERCONFIG_FILE", (dir + "/none.txt").c_str(), 1);
  EXPECT_EQ(ControllerMappings::addStandard(dir + "/data"), 2);
  EXPECT_NE(mappingOfPad().find("Config Pad"), std::string::npos) << "the config folder's wins over the data's";

  std::ofstream(dir + "/env.txt") << kGuid << ",File Pad,a:b0,b:b1,\n";
  setenv("SDL_GAMECONTROLLERCONFIG_FILE", (dir + "/env.txt").c_str(), 1);
  EXPECT_EQ(ControllerMappings::addStandard(dir + "/data"), 3);
  EXPECT_NE(mappingOfPad().find("File Pad"), std::string::npos);

  setenv("SDL_GAMECONTROLLERCONFIG", (std::string(kGuid) + ",Env Pad,a:b0,b:b1,").c_str(), 1);
  EXPECT_EQ(ControllerMappings::addStandard(dir + "/data"), 4);
  EXPECT_NE(mappingOfPad().find("Env Pad"), std::string::npos);
  // Covers all three calls, the one with the missing file included. Other log lines are allowed,
  // warnings are not.
  for (const auto& line : logged) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  unsetenv("SDL_GAMECONTROLLERCONFIG");
  unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
  // A variable that was unset is removed again, not left behind as an empty one.
  if (oldConfig)
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
