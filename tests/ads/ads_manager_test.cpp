/*
 * Tests the ads manager against simulated ad services in a world stepped frame by frame. The
 * fixture installs services with chosen delays and fill rates, makes one manager live and advances
 * time; the tests then compare the event log and the manager's public counters. They cover the
 * four-step interstitial rotation, the timed hand-over between sources, the banner fallback,
 * rewarded videos, the single surviving manager and the identifiers read from settings.
 */
#include "ads/ads_manager.h"

#include <gtest/gtest.h>

#include "ads/event_log.h"
#include "engine/core/core.h"
#include "engine/platform/services/ad_services.h"
#include "engine/platform/services/interstitial_ad.h"

namespace {

// A fixed step keeps the timing repeatable; it also limits how exactly a time can be hit, hence
// the margins around expected moments.
constexpr float kFrame = 1.0f / 60.0f;

// A world with the stand-in services set up as the test asks and one AdsManager made live.
class AdsManagerTest : public ::testing::Test {
 protected:
  // Every source ready at once; ads traced but not drawn.
  static kb::AdServicesConfig allReady() {
    kb::AdServicesConfig c;
    c.visible = false;
    c.placementReadyDelay = c.placementBannerReadyDelay = c.networkLoadDelay = 0.0f;
    return c;
  }
  // Fill rate 0 means a source never gets an ad, however long it is checked.
  static kb::AdServicesConfig nothingReady() {
    kb::AdServicesConfig c = allReady();
    c.placementFillRate = c.placementBannerFillRate = c.networkFillRate = 0.0f;
    return c;
  }

  // The services are installed before the manager goes live, so what it asks for on activation
  // already meets the chosen configuration.
  AdsManager& start(const kb::AdServicesConfig& config) {
    kb::AdServices::install(world, config);
    kb::SceneObject* o = world.createObject("Ads");
    manager = &o->addComponent<AdsManager>();
    world.activate(*o);
    return *manager;
  }
  // Counts unscaled time, so a changed time scale does not alter how long a test runs. The 1e-9
  // keeps a rounding error from adding a frame.
  void runFor(double seconds) {
    const double end = world.unscaledTime() + seconds;
    while (world.unscaledTime() + 1e-9 < end) world.frame(kFrame);
  }
  // Takes an absolute time since the world began; a moment already past runs no frame.
  void runUntil(double unscaledTime) { runFor(unscaledTime - world.unscaledTime()); }

  // Declared before the world, so it is built first and destroyed last and exists for the world's
  // whole life.
  kbtest::EventLog log;
  kb::World world;
  AdsManager* manager = nullptr;
};

// The counter moves on within the call and wraps after four: 0 becomes 1, then 2, 3, 0 and 1. Even
// positions are placement ads, odd ones network ads.
TEST_F(AdsManagerTest, RotationRunsPlacementNetworkPlacementNetworkAndStartsOver) {
  AdsManager& ads = start(allReady());
  world.frame(kFrame);
  const std::string banner = log.ads();
  ASSERT_EQ(banner, "banner/placement");
  std::vector<int> counters;
  for (int i = 0; i < 5; ++i) {
    ads.showInterstitialAdsInCounter();
    counters.push_back(ads.currentAdCounter);
    world.frame(kFrame);
  }
  EXPECT_EQ(log.ads(), banner +
                           " interstitial/placement interstitial/network interstitial/placement "
                           "interstitial/network interstitial/placement");
  EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 0, 1}));
  // Network interstitial 2 was the one shown fourth, and interstitial 1 was made anew then.
  ASSERT_TRUE(ads.interstitial2 && ads.interstitial1);
  EXPECT_TRUE(ads.interstitial2->wasShown());
  EXPECT_FALSE(ads.interstitial1->wasShown());
}

// The counter holds the next position, not the one being checked: at 1.9 s position 0 is still
// being tried and the counter reads 1. Four sources at 20 × 0.1 s each make the 8 s.
TEST_F(AdsManagerTest, WithNothingReadyOneCallWalksAllFourSourcesInAboutEightSeconds) {
  AdsManager& ads = start(nothingReady());
  ads.showInterstitialAdsInCounter();
  struct Step {
    double at;
    int counter;
  };
  // Each source gets 20 checks of 0.1 s, then hands over to the next one.
  for (Step s : {Step{1.9, 1}, Step{2.1, 2}, Step{3.9, 2}, Step{4.1, 3}, Step{6.1, 0}, Step{7.9, 0}}) {
    runUntil(s.at);
    EXPECT_EQ(ads.currentAdCounter, s.counter) << "at " << s.at << " s";
  }
  EXPECT_GT(ads.networkAdsAttemptCounter, 0) << "network interstitial 2 is still being checked";
  runUntil(8.2);
  EXPECT_EQ(ads.networkAdsAttemptCounter, 0);
  EXPECT_EQ(ads.placementAdsAttemptCounter, 0);
  EXPECT_EQ(ads.currentAdCounter, 0);
  // Running to 12 s also passes the 10 s mark of the banner fallback, so the empty log covers both
  // banners.
  runUntil(12.0);
  EXPECT_EQ(ads.currentAdCounter, 0) << "the chain stops after network interstitial 2";
  EXPECT_EQ(log.ads(), "") << "no source ever had an ad, banners included";
}

// Only placement interstitials are missing, so the banner still appears and is entry 0 of the log.
// The call takes position 0 and the hand-over takes position 1, which leaves the counter at 2.
TEST_F(AdsManagerTest, PlacementNeverReadyHandsOverToNetworkInterstitialAfterTwoSeconds) {
  kb::AdServicesConfig c = allReady();
  c.placementFillRate = 0.0f;
  AdsManager& ads = start(c);
  ads.showInterstitialAdsInCounter();
  runUntil(1.95);
  EXPECT_EQ(log.of("ad").size(), 1u);  // the banner only
  runUntil(2.1);
  auto shown = log.of("ad");
  // ASSERT ends the test here if an ad is missing, before shown[1] would read past the end.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].source, "network");
  EXPECT_NEAR(shown[1].time, 2.0, 0.05);
  EXPECT_EQ(ads.currentAdCounter, 2) << "the fallback consumed rotation position 1";
}

// The same hand-over as at normal speed: 2 s of game time ÷ 0.5 = 4 s on the log's clock.
TEST_F(AdsManagerTest, WaitsCountGameTimeAndStretchAtHalfSpeed) {
  kb::AdServicesConfig c = allReady();
  c.placementFillRate = 0.0f;
  AdsManager& ads = start(c);
  world.setTimeScale(0.5f);
  ads.showInterstitialAdsInCounter();
  runUntil(3.9);
  EXPECT_EQ(ads.currentAdCounter, 1) << "2 s of game time are 4 s of real time at scale 0.5";
  runUntil(4.1);
  EXPECT_EQ(ads.currentAdCounter, 2);
  ASSERT_EQ(log.of("ad").size(), 2u);
  EXPECT_NEAR(log.of("ad")[1].time, 4.0, 0.05);
}

// The network banner could load at once, so its absence at 9.9 s shows that the manager waits for
// the placement banner first.
TEST_F(AdsManagerTest, BannerFallsBackToTheNetworkBannerAfterTenSeconds) {
  kb::AdServicesConfig c = allReady();
  c.placementBannerFillRate = 0.0f;
  AdsManager& ads = start(c);
  runUntil(9.9);
  EXPECT_TRUE(log.of("ad").empty());
  runUntil(10.1);
  auto shown = log.of("ad");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, "banner");
  EXPECT_EQ(shown[0].source, "network");
  EXPECT_NEAR(shown[0].time, 10.0, 0.05);
  EXPECT_FALSE(ads.isPlacementBannerVisible);
}

TEST_F(AdsManagerTest, PlacementBannerReadyInTimeIsShownAndMarked) {
  kb::AdServicesConfig c = allReady();
  c.placementBannerReadyDelay = 3.0f;
  AdsManager& ads = start(c);
  // Goes beyond the 10 s fallback to show that no network banner follows once the placement banner
  // is up.
  runUntil(12.0);
  auto shown = log.of("ad");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].source, "placement");
  EXPECT_NEAR(shown[0].time, 3.0, 0.55);  // found at the next 0.5 s check
  EXPECT_TRUE(ads.isPlacementBannerVisible);
}

TEST_F(AdsManagerTest, TwoCallsInARowShowTwoConsecutiveSourcesOfTheRotation) {
  // Level end, then the loading scene of the next level.
  AdsManager& ads = start(allReady());
  // Starts the rotation at position 1, so the two calls take the network source and then the
  // placement source at position 2.
  ads.currentAdCounter = 1;
  ads.showInterstitialAdsInCounter();
  runFor(0.5);
  ads.showInterstitialAdsInCounter();
  runFor(0.5);
  EXPECT_EQ(log.ads(), "banner/placement interstitial/network interstitial/placement");
  EXPECT_EQ(ads.currentAdCounter, 3);
}

TEST_F(AdsManagerTest, ASecondCallResetsTheSharedPlacementCounter) {
  kb::AdServicesConfig c = allReady();
  c.placementFillRate = 0.0f;
  AdsManager& ads = start(c);
  ads.showInterstitialAdsInCounter();  // placement 1 starts checking
  runUntil(1.0);
  // Position 2 is the other placement source, and it shares the attempt counter with the first.
  // The counter reads 1 straight after the call, whatever it had reached during the first second.
  ads.currentAdCounter = 2;
  ads.showInterstitialAdsInCounter();  // placement 2 resets the shared counter
  EXPECT_EQ(ads.placementAdsAttemptCounter, 1);
  runUntil(2.05);
  EXPECT_EQ(log.of("ad").size(), 1u) << "placement 1 would have given up at 2 s on its own";
}

// The video is requested although the check said none is available. No frame runs between the
// request and the expectations, so the warning and the cleared caller must come from within the
// call.
TEST_F(AdsManagerTest, AFailedRewardedVideoLogsTheWarningAndForgetsTheCaller) {
  kb::AdServicesConfig c = allReady();
  c.placementFillRate = 0.0f;
  AdsManager& ads = start(c);
  kb::SceneObject* caller = world.spawn("Caller");
  auto& asker = caller->addComponent<kb::Behaviour>();
  EXPECT_FALSE(ads.CheckPlacementRewardedVideoAvailable());
  ads.ShowPlacementRewardedAd(&asker);
  EXPECT_TRUE(log.logged("The ad did not finish due to an error."));
  EXPECT_EQ(ads.myRefClass, nullptr);
}

TEST_F(AdsManagerTest, AFinishedRewardedVideoClearsTheCallerWithoutWarning) {
  AdsManager& ads = start(allReady());
  // One frame lets the placement ad become ready; the check below depends on it.
  world.frame(kFrame);
  kb::SceneObject* caller = world.spawn("Caller");
  auto& asker = caller->addComponent<kb::Behaviour>();
  ASSERT_TRUE(ads.CheckPlacementRewardedVideoAvailable());
  ads.ShowPlacementRewardedAd(&asker);
  EXPECT_EQ(ads.myRefClass, nullptr);
  EXPECT_FALSE(log.logged("The ad did not finish due to an error."));
  // The event log lists a rewarded video as interstitial/placement, like an ordinary placement
  // interstitial.
  EXPECT_EQ(log.ads(), "banner/placement interstitial/placement");
}

TEST_F(AdsManagerTest, ALaterManagerRemovesItselfAndTheFirstOneSurvivesSceneLoads) {
  AdsManager& first = start(allReady());
  // Marks the first manager, so that the value read after the unload proves it is the same one
  // with its state kept.
  first.currentAdCounter = 2;
  kb::SceneObject* copy = world.createObject("Ads2");
  copy->addComponent<AdsManager>();
  world.activate(*copy);
  // The second manager's object is expected to be gone after one frame.
  world.frame(kFrame);
  EXPECT_EQ(AdsManager::Instance(), &first);
  EXPECT_EQ(world.find("Ads2"), nullptr);
  world.unloadScene();
  ASSERT_NE(world.find("Ads"), nullptr);
  EXPECT_EQ(AdsManager::Instance()->currentAdCounter, 2) << "the rotation carries on across scenes";
}

// Needs no world: the identifiers are there once the manager is constructed, so the settings have
// to be filled in before `m`.
TEST(AdsManagerIdentifiers, ComeFromTheDeploymentSettings) {
  kb::Settings::instance().set("adUnitIdInterstitial1", "unit-A");
  kb::Settings::instance().set("placementGameId", "game-7");
  AdsManager m;
  EXPECT_EQ(m.placementGameId, "game-7");
  EXPECT_EQ(m.adUnitIdInterstitial1, "unit-A");
  EXPECT_EQ(m.adUnitIdInterstitial2, "unit-A") << "interstitial 2 defaults to interstitial 1's unit";
  // The settings are shared by the whole process; clearing them keeps these values out of later
  // tests.
  kb::Settings::instance().clear();
}

}  // namespace
