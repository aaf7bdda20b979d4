// The Sandbox scene run headless: copies made and destroyed on time, waits stretched by slow motion.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace {

TEST(SandboxScenario, SpawnsOnTimeAndSlowMotionStretchesTheWaits) {
  auto run = kbtest::runScenario({.scene = "Sandbox", .seconds = 7.0f});
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(run.has("scene", {{"name", "Sandbox"}}));
  auto spawns = run.all("log");
  ASSERT_GE(spawns.size(), 10u);
  // Spawns every 0.5 s of game time, counted from the start in frame 1; full speed for three seconds.
  EXPECT_EQ(spawns[0]->f, 31);
  EXPECT_EQ(spawns[1]->f, 61);
  // From t = 3 s the time scale is 0.5 for two real seconds: a 0.5 s wait takes 60 frames.
  EXPECT_EQ(run.values("timeScale"), (std::vector<nlohmann::json>{1.0, 0.5, 1.0}));
  EXPECT_EQ(spawns[6]->f - spawns[5]->f, 60);
  // Copies live 1.5 s: never more than four at a time once the first ones go.
  EXPECT_EQ(spawns.back()->data["text"].get<std::string>().substr(
                spawns.back()->data["text"].get<std::string>().find("live:")),
            "live:4");
}

}  // namespace
