/*
 * Checks which addresses kb::UrlOpener accepts, what it logs and traces, and how it starts
 * xdg-open. The fixture can put a recording script of that name first on the PATH; the script
 * writes its arguments to a file, which the test polls for because the program runs as a separate
 * process. Settings, PATH and signal handling belong to the whole process, so the tests undo their
 * changes. Those that want the program started set `headless` to false before calling open.
 */
#include "engine/platform/services/url_opener.h"

#include <SDL.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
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
    // The process id keeps test programs running at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("kb_url_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const char* path = std::getenv("PATH");
    // Copied at once, because a later setenv may invalidate the pointer that getenv returned.
    savedPath = path ? path : "";
  }
  void TearDown() override {
    kb::Settings::instance().clear();
    setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(dir);
  }
  // A stand-in xdg-open, first on the PATH, that writes its argument count and arguments, one a line.
  void useRecorder() {
    fs::path script = dir / "xdg-open";
    // The script writes to a temporary name and then renames it, so waitForArgs cannot see a
    // half-written args.txt.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (dir / "args.txt").string()
                          << ".tmp\"\nmv \"" << (dir / "args.txt").string() << ".tmp\" \""
                          << (dir / "args.txt").string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
  }
  std::string waitForArgs() {
    // Gives up after 200 waits of 10 ms, about two seconds. A missing file then reads as no text,
    // so the caller's comparison fails instead of hanging.
    for (int i = 0; i < 200 && !fs::exists(dir / "args.txt"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir / "args.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir;
  std::string savedPath;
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
  useRecorder();
  // With neither the setting nor a window service the run counts as headless, yet open still
  // reports success.
  EXPECT_TRUE(kb::UrlOpener::open("https://keepblade.example/games"));
  ASSERT_EQ(log.of("url").size(), 1u);
  EXPECT_EQ(log.of("url")[0].url, "https://keepblade.example/games");
  // A program started by mistake would write its file a little later, so the check for absence
  // waits first.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(dir / "args.txt")) << "nothing is started without a window";
}

TEST_F(UrlOpenerTest, AWindowRunHandsTheAddressOverAsOneArgumentWithoutAShell) {
  kb::Settings::instance().set("headless", "false");
  useRecorder();
  // A shell would run the `$(...)` part and split the text at `;`, `|` and `&`. A recorded count
  // of 1 with the text unchanged shows that none of this was interpreted.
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
  // The window is destroyed before the world, being declared after it, so the world must let go of
  // the pointer first.
  world.setService<kb::WindowState>(nullptr);
}

TEST_F(UrlOpenerTest, ARefusedAddressIsLoggedAndNotTraced) {
  kb::Settings::instance().set("headless", "false");
  useRecorder();
  EXPECT_FALSE(kb::UrlOpener::open("ftp://keepblade.example/"));
  EXPECT_TRUE(log.of("url").empty());
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("ftp://keepblade.example/"), std::string::npos);
}

TEST_F(UrlOpenerTest, ARefusalSaysWhy) {
  struct Case {
    std::string url, why;
  };
  const Case cases[] = {
      {"", "the address is empty"},
      {"ftp://keepblade.example/", "only https: and market: addresses are opened"},
      {"https://a.example/x y", "the address holds a blank or a control character at 20"},
      {"https://a.example/\x7f", "the address holds a blank or a control character at 19"},
      {"https://a.example/" + std::string(3000, 'a'), "the address is longer than 2048 characters"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kb::UrlOpener::refusal(c.url), c.why);
    log.lines.clear();
    EXPECT_FALSE(kb::UrlOpener::open(c.url));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(c.why), std::string::npos) << log.lines[0];
    EXPECT_LT(log.lines[0].size(), 300u) << "a long address is cut in the log";
  }
}

// Waits for `open` with a deadline, so that a hang fails the test instead of stalling the suite.
bool opensWithin(const std::string& url, std::chrono::seconds limit) {
  auto done = std::async(std::launch::async, [url] {
    const bool opened = kb::UrlOpener::open(url);
    // SDL keeps the text of its last error per thread and frees it only for threads it started
    // itself: this one frees it before it ends, or the leak check counts it.
    SDL_TLSCleanup();
    return opened;
  });
  if (done.wait_for(limit) == std::future_status::ready) return done.get();
  std::fprintf(stderr, "UrlOpener::open hung\n");
  // Returning would not help: the destructor of a future from std::async waits for its task, so it
  // would hang too.
  std::_Exit(1);
}

TEST_F(UrlOpenerTest, TheOpenerIsReapedWhateverTheChildSignalDisposition) {
  kb::Settings::instance().set("headless", "false");
  useRecorder();
  // With SIGCHLD ignored the system reaps children itself and waitpid fails with ECHILD: a
  // retry on that used to spin for ever.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGCHLD, &ignore, &old);
  const bool opened = opensWithin("https://keepblade.example/a", std::chrono::seconds(10));
  // Restored before the checks, since the disposition holds for the whole process.
  sigaction(SIGCHLD, &old, nullptr);
  EXPECT_TRUE(opened);
  EXPECT_EQ(waitForArgs(), "1\nhttps://keepblade.example/a\n");
}

TEST_F(UrlOpenerTest, WithoutAnOpenerInstalledTheLogSaysWhichPackageBringsIt) {
  kb::Settings::instance().set("headless", "false");
  setenv("PATH", dir.string().c_str(), 1);  // a folder without xdg-open
  // The result is true even though nothing could be started; only the log tells of the failure.
  EXPECT_TRUE(opensWithin("https://keepblade.example/b", std::chrono::seconds(10)));
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.back(),
            "url: could not open https://keepblade.example/b: there is no xdg-open on the PATH (Debian's package "
            "xdg-utils)");
}

}  // namespace
