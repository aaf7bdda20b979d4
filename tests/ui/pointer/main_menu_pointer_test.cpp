// The main menu driven through the pointer path: each `tap` is a finger at the button's centre,
// so a click whose handler hides its own panel runs exactly as a player's does.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace {

bool logged(const kbtest::ScenarioRun& run, const std::string& text) { return run.has("log", {{"text", text}}); }

TEST(MainMenuPointer, PlayOpensLevelSelectionAndBackReturnsToTheMainPanel) {
  auto run = kbtest::runScenario({.scene = "MainMenu",
                                  .seconds = 5.0f,
                                  .input = "0.5 tap PlayButton\n"
                                           "1.0 tap ExitButton\n"  // its panel is hidden now
                                           "1.5 tap BackButton\n"
                                           "2.0 tap Level0\n"      // and this one's
                                           "2.5 tap ExitButton\n"  // asks first
                                           "3.0 tap QuitNoButton\n"
                                           "3.5 tap ExitButton\n"
                                           "4.0 tap QuitYesButton\n",
                                  .noAds = true});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(logged(run, "tap: ExitButton is not on screen (inactive, or on no canvas)"));
  EXPECT_TRUE(logged(run, "tap: Level0 is not on screen (inactive, or on no canvas)"));
  EXPECT_FALSE(run.has("scene", {{"name", "Loading"}}));
  ASSERT_EQ(run.all("quit").size(), 1u) << "the exit button quits from the main panel only, after a yes";
  EXPECT_NEAR(run.all("quit")[0]->t, 4.0, 0.05);
  EXPECT_EQ(run.all("sound", {{"kind", "effect"}, {"slot", 0}}).size(), 6u) << "one click sound a click";
}

TEST(MainMenuPointer, ALevelTileStartsTheLevelThroughLoading) {
  auto run = kbtest::runScenario(
      {.scene = "MainMenu", .seconds = 3.0f, .input = "0.5 tap PlayButton\n1.0 tap Level0\n", .noAds = true});
  ASSERT_EQ(run.status, 0) << run.error;
  const auto* loading = run.first("scene", {{"name", "Loading"}});
  ASSERT_NE(loading, nullptr);
  EXPECT_NEAR(loading->t, 1.0, 0.05) << "the lift a frame after the press clicks the tile";
  EXPECT_TRUE(run.has("scene", {{"name", "GamePlay"}}));
}

}  // namespace
