// The same seed and input script give the same trace byte for byte: two scripted sessions (a walk
// and jump in the sandbox; a sword fight in the arena, with guards striking back), each run twice,
// and once more while other threads load every core. Headless runs step a fixed time, so nothing in
// a trace may follow the wall clock or the machine's load.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <thread>
#include <vector>

#include "program_run.h"

namespace {

struct Session {
  const char* name;
  const char* args;
  const char* script;
  const char* mustHold;  // a line the session's trace shows, so that it did what it is for
};

const Session kSessions[] = {
    {"sandbox", "--scene Sandbox --seconds 8 --seed 5", "0.0 axis Vertical 1\n1.0 press Jump\n2.0 back\n",
     R"("ev":"var","name":"timeScale","value":0.5)"},
    {"arena-fight", "--scene Arena --level 0 --seconds 25 --seed 7",
     "3.0 axis Vertical 1\n5.0 press SelectWeapon\n6.0 press Punch\n"
     "6.5 press Punch\n7.0 axis Horizontal 0.5\n8.0 press Punch\n9.0 press Kick\n10.0 press Punch\n",
     R"("name":"hero.currentHealth")"},
};

std::string traceOf(const Session& s, const std::string& dir, const std::string& tag) {
  const std::string trace = dir + "/" + tag + ".jsonl";
  const kbtest::ProgramResult r =
      kbtest::runProgram(std::string("--headless ") + s.args + " --input " + dir + "/in.txt --save-dir " + dir +
                         "/save-" + tag + " --trace " + trace);
  EXPECT_EQ(r.status, 0) << r.out;
  return kbtest::slurp(trace);
}

// Keeps every core busy with arithmetic and allocation until it goes.
class Load {
 public:
  Load() {
    const unsigned n = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
      threads_.emplace_back([this, i] {
        double x = i;
        while (!stop_) {
          std::vector<double> v(4096, x);
          for (double& d : v) d = std::sin(d) + 1.0;
          x = v.back();
        }
      });
  }
  ~Load() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

TEST(Determinism, EachSessionGivesTheSameTraceTwiceAndUnderLoad) {
  for (const Session& s : kSessions) {
    SCOPED_TRACE(s.name);
    const std::string dir = kbtest::programTmpDir(std::string("determinism-") + s.name);
    std::ofstream(dir + "/in.txt") << s.script;
    const std::string first = traceOf(s, dir, "a");
    ASSERT_GT(first.size(), 1000u);
    EXPECT_NE(first.find(s.mustHold), std::string::npos);
    EXPECT_EQ(first, traceOf(s, dir, "b"));
    std::string loaded;
    {
      Load load;
      loaded = traceOf(s, dir, "loaded");
    }
    EXPECT_EQ(first, loaded);
  }
}

}  // namespace
