#include "engine/platform/services/url_opener.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "ads/event_log.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/platform/window_state.h"

namespace {

namespace fs = std::filesystem;

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kb_url_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    kb::Settings::instance().clear();
    kb::UrlOpener::setOpenerProgram("xdg-open");
    fs::remove_all(dir);
  }
  // A stand-in opener that writes its argument count and arguments, one a line.
  std::string recorder() {
    fs::path script = dir / "opener.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (dir / "args.txt").string()
                          << ".tmp\"\nmv \"" << (dir / "args.txt").string() << ".tmp\" \""
                          << (dir / "args.txt").string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  }
  std::string waitForArgs() {
    for (int i = 0; i < 200 && !fs::exists(dir / "args.txt"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir / "args.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir;
  kbtest::EventLog log;
};

TEST_F(UrlOpenerTest, OnlyHttpsAndStoreAddressesAreAllowed) {
  struct Case {
    const char* url;
    bool allowed;
  };
  for (Case c : {Case{"https://keepblade.example/privacy", true}, Case{"market://details?id=com.keepblade.game", true},
                 Case{"HTTPS://keepblade.example/", true}, Case{"http://keepblade.example/", false},
                 Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"https://", false},
                 Case{"https://a.example/x y", false}, Case{"https://a.example/\n--help", false}, Case{"", false}})
    EXPECT_EQ(kb::UrlOpener::isAllowed(c.url), c.allowed) << c.url;
}

TEST_F(UrlOpenerTest, HeadlessRunsOnlyTraceTheAddress) {
  kb::UrlOpener::setOpenerProgram(recorder());
  EXPECT_TRUE(kb::UrlOpener::open("https://keepblade.example/games"));
  ASSERT_EQ(log.of("url").size(), 1u);
  EXPECT_EQ(log.of("url")[0].url, "https://keepblade.example/games");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(dir / "args.txt")) << "nothing is started without a window";
}

TEST_F(UrlOpenerTest, AWindowRunHandsTheAddressOverAsOneArgumentWithoutAShell) {
  kb::Settings::instance().set("headless", "false");
  kb::UrlOpener::setOpenerProgram(recorder());
  const std::string url = "https://keepblade.example/?q=$(touch${IFS}pwned);x|y&z='1'";
  EXPECT_TRUE(kb::UrlOpener::open(url));
  EXPECT_EQ(waitForArgs(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_EQ(log.of("url").size(), 1u);
}

TEST_F(UrlOpenerTest, WithoutTheSettingOnlyARunWithAWindowOpensAddresses) {
  kb::World world;
  EXPECT_TRUE(kb::UrlOpener::headless());
  kb::WindowState window;
  world.setService<kb::WindowState>(&window);
  EXPECT_FALSE(kb::UrlOpener::headless());
  kb::Settings::instance().set("headless", "true");
  EXPECT_TRUE(kb::UrlOpener::headless()) << "the app's word wins";
  world.setService<kb::WindowState>(nullptr);
}

TEST_F(UrlOpenerTest, ARefusedAddressIsLoggedAndNotTraced) {
  kb::Settings::instance().set("headless", "false");
  kb::UrlOpener::setOpenerProgram(recorder());
  EXPECT_FALSE(kb::UrlOpener::open("ftp://keepblade.example/"));
  EXPECT_TRUE(log.of("url").empty());
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("ftp://keepblade.example/"), std::string::npos);
}

}  // namespace
