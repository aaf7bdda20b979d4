// The street as the program plays it, headless, with the input scripts of its pictures: what the
// trace shows of the townsfolk's panic and the priest's blessing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/scenario.h"

namespace {

std::string script(const std::string& name) {
  std::ifstream in(std::string(KB_SOURCE_DIR) + "/shots/scripts/" + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(CivilianScript, TheHeroBrushesATownswomanInTheLaneAndSheCriesOutOnce) {
  const std::string input = script("civilians.txt");
  ASSERT_FALSE(input.empty());
  auto run = kbtest::runScenario({.scene = "Arena", .seconds = 22.0f, .input = input});
  ASSERT_EQ(run.status, 0) << run.error;
  auto cries = run.all("sound", {{"kind", "voice"}, {"slot", 6}});
  ASSERT_EQ(cries.size(), 1u);
  EXPECT_GT(cries[0]->t, 15.0) << "in the lane, not on the way";
  EXPECT_TRUE(run.all("sound", {{"kind", "voice"}, {"slot", 7}}).empty());
  EXPECT_FALSE(run.has("log", {{"text", "Died:TownswomanA"}}));
  EXPECT_FALSE(run.has("var", {{"name", "isShieldVisible"}, {"value", true}}));
}

TEST(CivilianScript, ThePriestsBlessingRaisesTheShieldTwoSecondsAfterHisTouchAndNoCounterMoves) {
  const std::string input = script("priest.txt");
  ASSERT_FALSE(input.empty());
  auto run = kbtest::runScenario({.scene = "Arena", .seconds = 24.0f, .input = input});
  ASSERT_EQ(run.status, 0) << run.error;
  auto shield = run.all("var", {{"name", "isShieldVisible"}, {"value", true}});
  ASSERT_EQ(shield.size(), 1u);
  // The hero turns into the priest at 16.95 s and reaches him within half a second.
  EXPECT_GT(shield[0]->t, 18.95);
  EXPECT_LT(shield[0]->t, 19.6);
  EXPECT_TRUE(run.all("sound", {{"kind", "voice"}, {"slot", 7}}).empty()) << "the priest does not panic";
  for (const char* counter : {"EnemyDiedCounter", "EnemyDiedByArrowCounter", "EnemyDiedBySurrikenCounter"})
    EXPECT_EQ(run.values(counter).size(), 1u) << counter << " keeps its first value";
}

}  // namespace
