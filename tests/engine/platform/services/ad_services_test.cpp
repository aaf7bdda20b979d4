/*
 * Runs the ad services inside a simulated world and checks readiness, listener callbacks, traced
 * ad events and the card objects in the scene. A fixture test fills a config, installs the
 * services into its world, triggers loads or shows, and steps fixed frames to a chosen unscaled
 * time. Delays are probed just before and just after they end. What was shown is read from the
 * event log, what was reported from the listener, so a hidden ad can be checked without any scene
 * object.
 */
#include "engine/platform/services/ad_services.h"

#include <gtest/gtest.h>

#include "ads/event_log.h"
#include "engine/core/core.h"
#include "engine/platform/services/banner_view.h"
#include "engine/platform/services/house_ad_presenter.h"
#include "engine/platform/services/interstitial_ad.h"
#include "engine/platform/services/placement_ad_service.h"
#include "engine/ui/button.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Flattens the callbacks into text lines, so one vector comparison checks both which calls came
// and in what order. An error drops its message; tests that use it do not depend on the wording.
struct Heard : kb::PlacementAdListener {
  std::vector<std::string> lines;
  void onPlacementReady(const std::string& id) override { lines.push_back("ready " + id); }
  void onPlacementError(const std::string&) override { lines.push_back("error"); }
  void onPlacementStart(const std::string& id) override { lines.push_back("start " + id); }
  // Any result other than Finished or Failed is written as "skipped".
  void onPlacementFinish(const std::string& id, kb::ShowResult r) override {
    lines.push_back("finish " + id +
                    (r == kb::ShowResult::Finished ? " finished"
                     : r == kb::ShowResult::Failed ? " failed"
                                                   : " skipped"));
  }
};

class AdServicesTest : public ::testing::Test {
 protected:
  kb::AdServices& install(kb::AdServicesConfig c) { return kb::AdServices::install(world, c); }
  // The time is absolute, not a span: if the world is already there, no frame runs. The 1e-9 slack
  // keeps rounding in the summed frame steps from costing an extra frame.
  void runUntil(double t) {
    while (world.unscaledTime() + 1e-9 < t) world.frame(kFrame);
  }
  kbtest::EventLog log;
  kb::World world;
  Heard heard;
};

TEST_F(AdServicesTest, PlacementIsReadyOnlyAfterInitialisationAndItsLoadDelay) {
  kb::AdServicesConfig c;
  c.visible = false;
  // The load delay counts from initialize at time 0, so 1.4 s is too early for 1.5 s and 1.55 s is
  // late enough. Both margins are wider than one frame of about 0.017 s.
  c.placementReadyDelay = 1.5f;
  auto& p = install(c).placements();
  EXPECT_FALSE(p.isReady("video")) << "not initialised";
  p.addListener(&heard);
  p.initialize("game", true);
  EXPECT_TRUE(p.testMode());
  runUntil(1.4);
  EXPECT_FALSE(p.isReady("video"));
  runUntil(1.55);
  EXPECT_TRUE(p.isReady("video"));
  EXPECT_FALSE(p.isReady("noSuchPlacement"));
  // Searched for rather than compared as a whole list, so other callbacks may surround it.
  EXPECT_NE(std::find(heard.lines.begin(), heard.lines.end(), "ready video"), heard.lines.end());
}

TEST_F(AdServicesTest, ShowingANotReadyPlacementFailsAndShowsNothing) {
  kb::AdServicesConfig c;
  c.placementFillRate = 0.0f;
  auto& p = install(c).placements();
  p.addListener(&heard);
  p.initialize("game", false);
  runUntil(5.0);
  EXPECT_FALSE(p.isReady("video")) << "a fill rate of 0 is never ready";
  // Drops whatever initialisation reported, so the comparison below holds only what show causes:
  // an error, then a failed finish, with no start between them.
  heard.lines.clear();
  p.show("video");
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"error", "finish video failed"}));
  EXPECT_TRUE(log.of("ad").empty());
}

TEST_F(AdServicesTest, AVisibleCardClosesOnlyAfterItsCloseDelayThenThePlacementReloads) {
  kb::AdServicesConfig c;
  // Timeline: ready at 0.5 s, shown at about 0.6 s, closable from about 2.6 s. The checks at one
  // frame after the show and at 2.65 s fall on either side of that.
  c.placementReadyDelay = 0.5f;
  c.closeButtonDelay = 2.0f;
  kb::AdServices& s = install(c);
  auto& p = s.placements();
  p.addListener(&heard);
  p.initialize("game", false);
  runUntil(0.6);
  p.show("video");
  ASSERT_EQ(log.ads(), "interstitial/placement");
  auto cards = s.openCards();
  ASSERT_EQ(cards.size(), 1u);
  // The id is kept because the service is asked for the card again after the close, when it must
  // answer null.
  const int id = cards[0].id;
  world.frame(kFrame);
  kb::SceneObject* card = world.find("HouseAdCard");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(world.find("HouseAdCard/Panel/AdCloseButton"), nullptr) << "no close button before 2 s";
  EXPECT_FALSE(s.closeCard(id));
  EXPECT_FALSE(p.isReady("video")) << "a shown placement is not ready";
  runUntil(2.65);
  EXPECT_NE(world.find("HouseAdCard/Panel/AdCloseButton"), nullptr);
  world.unloadScene();
  EXPECT_NE(world.find("HouseAdCard"), nullptr) << "cards stay over scene changes";
  // Looked up again after the scene unload instead of relying on a pointer from before it.
  kb::SceneObject* close = world.find("HouseAdCard/Panel/AdCloseButton");
  ASSERT_NE(close, nullptr);
  ASSERT_NE(close->getComponent<kb::Button>(), nullptr);
  EXPECT_TRUE(close->getComponent<kb::Button>()->click());
  EXPECT_EQ(s.card(id), nullptr);
  EXPECT_EQ(heard.lines.back(), "finish video finished");
  // The close reaches the service and the listener at once; the scene object is given two frames
  // to go.
  world.frame(kFrame);
  world.frame(kFrame);
  EXPECT_EQ(world.find("HouseAdCard"), nullptr);
  // Relative to now, since the reload delay of 0.5 s starts again at the close.
  runUntil(world.unscaledTime() + 0.55);
  EXPECT_TRUE(p.isReady("video")) << "reloaded after the close";
}

TEST_F(AdServicesTest, WithAdsHiddenEveryShowIsTracedButNothingIsBuilt) {
  kb::AdServicesConfig c;
  c.visible = false;
  // With zero delays the placement and the interstitial are ready as soon as they are asked to
  // load, so no frames are needed before either show.
  c.placementReadyDelay = c.networkLoadDelay = 0.0f;
  auto& p = install(c).placements();
  p.addListener(&heard);
  p.initialize("game", false);
  p.show("video");
  EXPECT_EQ(heard.lines.back(), "finish video finished") << "a hidden card is over at once";
  kb::InterstitialAd ad("unit");
  ad.loadAd(kb::AdRequest::Builder().build());
  EXPECT_TRUE(ad.show());
  // Gives a wrongly built card a frame to turn up, so that its absence below means something.
  world.frame(kFrame);
  EXPECT_EQ(log.ads(), "interstitial/placement interstitial/network");
  EXPECT_EQ(world.find("HouseAdCard"), nullptr);
}

TEST_F(AdServicesTest, AnInterstitialShowsOnceAndOnlyWhenLoaded) {
  kb::AdServicesConfig c;
  c.visible = false;
  c.networkLoadDelay = 1.0f;
  install(c);
  kb::InterstitialAd ad("unit");
  EXPECT_FALSE(ad.show()) << "never loaded";
  ad.loadAd(kb::AdRequest::Builder().build());
  runUntil(0.9);
  EXPECT_FALSE(ad.isLoaded());
  runUntil(1.05);
  EXPECT_TRUE(ad.isLoaded());
  EXPECT_TRUE(ad.show());
  EXPECT_FALSE(ad.isLoaded());
  EXPECT_FALSE(ad.show());
  // Three show calls were made, but only the loaded one may leave an ad event.
  EXPECT_EQ(log.of("ad").size(), 1u);
}

TEST_F(AdServicesTest, ABannerViewAppearsWhenBothLoadedAndAskedFor) {
  kb::AdServicesConfig c;
  c.visible = false;
  c.networkLoadDelay = 1.0f;
  install(c);
  kb::BannerView banner("unit", kb::AdSize::Banner, kb::AdPosition::Top);
  banner.loadAd(kb::AdRequest::Builder().build());
  // Far past the 1 s load delay, so only the missing show call can be holding the banner back.
  runUntil(3.0);
  EXPECT_TRUE(log.of("ad").empty()) << "loaded but never asked for";
  banner.show();
  EXPECT_EQ(log.ads(), "banner/network");
  banner.show();
  EXPECT_EQ(log.of("ad").size(), 1u) << "one banner, traced once";
}

TEST_F(AdServicesTest, FillRateDrawsAreRepeatableForTheSameSeed) {
  // Each call builds its own world and services, so the 32 draws depend on the seed and not on
  // earlier draws.
  auto draws = [](std::uint64_t seed) {
    kb::World w;
    kb::AdServicesConfig c;
    c.seed = seed;
    kb::AdServices& s = kb::AdServices::install(w, c);
    std::string out;
    for (int i = 0; i < 32; ++i) out += s.drawFill(0.5f) ? '1' : '0';
    return out;
  };
  EXPECT_EQ(draws(7), draws(7));
  // Both digits must occur, otherwise a constant result would pass as repeatable.
  EXPECT_NE(draws(7).find('1'), std::string::npos);
  EXPECT_NE(draws(7).find('0'), std::string::npos);
}

TEST(AdServicesConfigTest, ReadsDelaysRatesAndVisibilityFromSettings) {
  kb::Settings s;
  s.set("adsVisible", "false");
  s.set("adsPlacementFillRate", "0");
  s.set("adsNetworkLoadDelay", "2.5");
  // 7 lies above the top of the range and comes back as 1.0.
  s.set("adsNetworkFillRate", "7");  // clamped
  auto c = kb::AdServicesConfig::fromSettings(s);
  EXPECT_FALSE(c.visible);
  EXPECT_EQ(c.placementFillRate, 0.0f);
  EXPECT_EQ(c.networkLoadDelay, 2.5f);
  EXPECT_EQ(c.networkFillRate, 1.0f);
}

}  // namespace
