// The scene chain run headless from the splash: the splash's title sequence, the menu, the level
// selection, the loading screen and the gameplay scene, driven by input scripts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ui/chain_run.h"

namespace {

// The title sequence lasts 4.5 s; the menu is up from about 4.6 s.
constexpr const char* kPlayLevel0 = "5.0 tap PlayButton\n5.5 tap Level0\n";

// Banners are logged under the same "ad" event, so the kind has to be checked; the size of the
// whole list would count too many.
int interstitials(const kbtest::ChainRun& run) {
  int n = 0;
  for (auto& e : run.all("ad"))
    if (e["kind"] == "interstitial") ++n;
  return n;
}

// Checks the order of scenes first, then that the single interstitial falls between the two scene
// changes.
TEST(SceneChainScenario, PlayAndLevelZeroGoThroughLoadingToGamePlayWithOneInterstitial) {
  auto run = kbtest::runChain("play-level-0", {.seconds = 8.0f, .input = kPlayLevel0});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.scenes(), "Splash MainMenu Loading GamePlay");
  EXPECT_TRUE(run.logged("CL:0"));
  ASSERT_EQ(interstitials(run), 1);
  // Each loop keeps the time of the last match. The scene list checked above has Loading and
  // GamePlay once each, so the last match is the only one.
  double loadingAt = 0, gameplayAt = 0, adAt = 0;
  for (auto& e : run.all("scene")) {
    if (e["name"] == "Loading") loadingAt = e["t"].get<double>();
    if (e["name"] == "GamePlay") gameplayAt = e["t"].get<double>();
  }
  for (auto& e : run.all("ad"))
    if (e["kind"] == "interstitial") adAt = e["t"].get<double>();
  EXPECT_GE(adAt, loadingAt);
  EXPECT_LE(adAt, gameplayAt) << "the loading scene asks for it as it starts";
  // One of these events is the interstitial, so a count above 1 proves that another kind of ad was
  // logged.
  EXPECT_GT(run.all("ad").size(), 1u) << "a banner is up too";
}

// A locked tile's lock takes the finger: no click, no level. An open tile below the stored
// progress starts its own level.
TEST(SceneChainScenario, StoredProgressOpensTheTilesALockedTileTakesNoTapAndAnOpenOneStartsItsLevel) {
  auto run = kbtest::runChain("stored-progress", {.seconds = 9.0f,
                                                  .input = "5.0 tap PlayButton\n5.5 tap Level6\n6.5 tap Level2\n",
                                                  .store = {{"unlockedLevel_ep", 3}}});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(run.logged("CL:3"));
  EXPECT_EQ(run.scenes(), "Splash MainMenu Loading GamePlay");
  for (auto& e : run.all("sound"))
    if (e["kind"] == "effect" && e["slot"] == 0) {
      const double t = e["t"].get<double>();
      EXPECT_FALSE(t > 5.4 && t < 6.4) << "a click at " << t << " s, from the locked tile";
    }
  for (auto& e : run.all("scene"))
    if (e["name"] == "Loading") {
      EXPECT_GT(e["t"].get<double>(), 6.5) << "loaded by the open tile only";
    }
  std::vector<int> levels;
  for (auto& e : run.all("var"))
    if (e["name"] == "currentLevel") levels.push_back(e["value"]);
  EXPECT_EQ(levels, (std::vector<int>{0, 3, 2})) << "read from the store; tile 6 did nothing, tile 2 chose level 2";
}

// Back from level selection to the main panel, then the question before quitting: a back key
// there answers no, and yes quits.
TEST(SceneChainScenario, TheBackKeyWalksBackFromLevelSelectionAndAsksBeforeItQuits) {
  auto run = kbtest::runChain(
      "back-key", {.seconds = 9.0f,
                   .input = "5.0 tap PlayButton\n5.5 back\n6.0 back\n6.5 back\n7.0 back\n7.5 tap QuitYesButton\n"});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.scenes(), "Splash MainMenu");
  EXPECT_EQ(interstitials(run), 1) << "leaving level selection counts one step";
  ASSERT_EQ(run.all("quit").size(), 1u);
  EXPECT_NEAR(run.all("quit")[0]["t"].get<double>(), 7.5, 0.05);
  EXPECT_LT(run.events.back()["t"].get<double>(), 7.6) << "the run ends at the quit";
}

std::vector<double> clickTimes(const kbtest::ChainRun& run) {
  std::vector<double> at;
  for (auto& e : run.all("sound"))
    if (e["kind"] == "effect" && e["slot"] == 0) at.push_back(e["t"].get<double>());
  return at;
}

// Escape pressed to skip the title just as it ends (it lasts 4.5 s; the menu comes up a few frames
// later) only skips it: the menu does not take it as its own back and ask to quit, so the Return
// that follows presses the main panel's first button, not the question's.
TEST(SceneChainScenario, EscapeOnTheTitleOnlySkipsIt) {
  auto run = kbtest::runChain("escape-title", {.seconds = 6.0f, .input = "4.55 key Escape\n5.3 key Return\n"});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(run.all("quit").empty());
  const std::vector<double> clicks = clickTimes(run);
  ASSERT_EQ(clicks.size(), 1u) << "the Return's press only";
  EXPECT_NEAR(clicks[0], 5.3, 0.05);
}

// Escape on the main panel asks "Leave the game?" with the ring on No: Return there stays.
TEST(SceneChainScenario, TheQuitQuestionStartsOnNo) {
  auto run = kbtest::runChain("quit-question-no",
                              {.seconds = 8.0f, .input = "6.0 key Escape\n6.5 key Return\n7.0 key Escape\n"});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(run.all("quit").empty()) << "Return answered yes";
  EXPECT_EQ(clickTimes(run).size(), 3u) << "the question, its No, the question again";
}

TEST(SceneChainScenario, TheExitButtonQuitsWithOneClick) {
  auto run = kbtest::runChain("exit-button", {.seconds = 7.0f, .input = "5.0 tap ExitButton\n5.5 tap QuitYesButton\n"});
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_EQ(run.all("quit").size(), 1u);
  int clicks = 0;
  for (auto& e : run.all("sound"))
    if (e["kind"] == "effect" && e["slot"] == 0) ++clicks;
  EXPECT_EQ(clicks, 2) << "the exit button's click and the back action's fall within one gate; then yes";
}

// Four taps must give three addresses, because RateUsButton is tapped twice and opens its page
// once.
TEST(SceneChainScenario, TheLinksOfTheMainPanelAreTracedAndRatingIsStored) {
  auto run = kbtest::runChain(
      "links",
      {.seconds = 7.0f,
       .input = "5.0 tap MoreGamesButton\n5.2 tap PrivacyPolicyButton\n5.4 tap RateUsButton\n5.6 tap RateUsButton\n"});
  ASSERT_EQ(run.status, 0) << run.error;
  std::vector<std::string> urls;
  for (auto& e : run.all("url")) urls.push_back(e["url"]);
  EXPECT_EQ(urls, (std::vector<std::string>{"https://keepblade.example/games", "https://keepblade.example/privacy",
                                            "market://details?id=com.keepblade.game"}))
      << "the hidden rate button takes no second tap";
  // Other keys may be written during the run, so the test looks for one matching write instead of
  // comparing the whole list.
  bool stored = false;
  for (auto& e : run.all("store"))
    if (e["key"] == "RateUS" && e["value"] == 1) stored = true;
  EXPECT_TRUE(stored);
}

// Rating takes its button away for good and the column closes up: a finger where Rate Us sat (640,
// 500 of the 1280x720 window) lands on Exit, whose question Yes answers. So too on a later start.
TEST(SceneChainScenario, RateUsTakesItsButtonAwayAndTheColumnClosesUp) {
  struct Case {
    const char* name;
    std::map<std::string, int> store;
    std::string input;
  };
  const std::string finger = "5.5 touch down 1 640 500\n5.6 touch up 1 640 500\n6.0 tap QuitYesButton\n";
  const Case cases[] = {{"rated-now", {}, "5.0 tap RateUsButton\n" + finger},
                        {"rated-before", {{"RateUS", 1}}, finger}};
  for (const Case& c : cases) {
    auto run =
        kbtest::runChain(std::string("rate-us-") + c.name, {.seconds = 7.0f, .input = c.input, .store = c.store});
    ASSERT_EQ(run.status, 0) << run.error;
    ASSERT_EQ(run.all("quit").size(), 1u) << c.name << ": the finger found no Exit where Rate Us was";
    EXPECT_NEAR(run.all("quit")[0]["t"].get<double>(), 6.0, 0.05) << c.name;
  }
}

TEST(SceneChainScenario, AnyKeyCutsTheTitleSequenceShort) {
  auto run = kbtest::runChain("skip-video", {.seconds = 3.0f, .input = "1.0 key Space\n"});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.scenes(), "Splash MainMenu");
  // Index 1 is MainMenu, since index 0 is Splash. The key falls at 1.0 s, and the window of 0.95
  // to 1.15 s leaves a few frames for the change, far ahead of the sequence's own end.
  EXPECT_NEAR(run.all("scene")[1]["t"].get<double>(), 1.05, 0.1);
}

}  // namespace
