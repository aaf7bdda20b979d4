/*
 * Runs advertising as coroutines that poll an ad source until it is ready, then show it, or give
 * up and pass the turn on. onCreate settles which manager stays and has MyStart load the first
 * network ads and start the banner routine. Interstitial requests become routines launched through
 * startSafely; placementWhenReady and networkWhenReady do the polling and call
 * showInterstitialAdsInCounter again when a source runs out. The banner routine counts its misses
 * in a local variable, so interstitial requests do not disturb it.
 */
#include "ads/ads_manager.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/platform/services/ad_network.h"
#include "engine/platform/services/ad_services.h"
#include "engine/platform/services/banner_view.h"
#include "engine/platform/services/interstitial_ad.h"
#include "engine/platform/services/placement_ad_service.h"

AdsManager* AdsManager::adsInitializer = nullptr;

// The counters are described too, so scene data can move the start of the rotation:
// currentAdCounter at 2 makes the first request use my_non_rewarded_placement_ads.
void AdsManager::describe(kb::TypeBuilder<AdsManager>& t) {
  t.field("placementGameId", &AdsManager::placementGameId)
      .field("placementTestMode", &AdsManager::placementTestMode)
      .field("non_rewarded_placement_ads", &AdsManager::non_rewarded_placement_ads)
      .field("my_non_rewarded_placement_ads", &AdsManager::my_non_rewarded_placement_ads)
      .field("rewarded_placement_ads", &AdsManager::rewarded_placement_ads)
      .field("appId", &AdsManager::appId)
      .field("adUnitIdBanner", &AdsManager::adUnitIdBanner)
      .field("adUnitIdInterstitial1", &AdsManager::adUnitIdInterstitial1)
      .field("adUnitIdInterstitial2", &AdsManager::adUnitIdInterstitial2)
      .field("banner_placement_ads", &AdsManager::banner_placement_ads)
      .field("isPlacementBannerVisible", &AdsManager::isPlacementBannerVisible)
      .field("placementAdsAttemptCounter", &AdsManager::placementAdsAttemptCounter)
      .field("networkAdsAttemptCounter", &AdsManager::networkAdsAttemptCounter)
      .field("myRefClass", &AdsManager::myRefClass)
      .field("currentAdCounter", &AdsManager::currentAdCounter);
}

void registerAdsTypes(kb::TypeRegistry& registry) { registry.add<AdsManager>("AdsManager"); }

AdsManager::AdsManager() {
  const kb::Settings& s = kb::Settings::instance();
  placementGameId = s.get("placementGameId", "house-placements");
  appId = s.get("appId", "house-network");
  adUnitIdBanner = s.get("adUnitIdBanner", "house-banner");
  adUnitIdInterstitial1 = s.get("adUnitIdInterstitial1", "house-interstitial");
  // Read last, as its default is the value just found: with only adUnitIdInterstitial1 set, both
  // interstitials use that id.
  adUnitIdInterstitial2 = s.get("adUnitIdInterstitial2", adUnitIdInterstitial1);
}

AdsManager::~AdsManager() {
  // placements_ is still null in a copy that never ran MyStart, and such a copy was never added as
  // a listener.
  if (placements_) placements_->removeListener(this);
  // A discarded copy must leave the surviving manager's pointer alone.
  if (adsInitializer == this) adsInitializer = nullptr;
}

void AdsManager::onCreate() {
  world().keepAcrossScenes(&object());
  if (!adsInitializer) {
    adsInitializer = this;
    MyStart();
  } else if (adsInitializer != this) {
    world().destroy(&object());
  }
}

void AdsManager::MyStart() {
  kb::AdNetwork::initialize([](const kb::AdNetwork::InitializationStatus&) {});
  placements_ = &kb::PlacementAdService::current();
  // Listening starts before initialize, so a notification sent during that call is not missed.
  placements_->addListener(this);
  placements_->initialize(placementGameId, placementTestMode);
  // Comes before ShowPlacementBanner because the routine started there falls back on bannerView.
  ShowNetworkBannerRequest();
  ShowNetworkInterstitialRequest01();
  ShowPlacementBanner();
}

void AdsManager::ShowNetworkBannerRequest() {
  bannerView = std::make_unique<kb::BannerView>(adUnitIdBanner, kb::AdSize::Banner, kb::AdPosition::Top);
  bannerView->loadAd(kb::AdRequest::Builder().build());
}

void AdsManager::ShowNetworkInterstitialRequest01() {
  interstitial1 = std::make_unique<kb::InterstitialAd>(adUnitIdInterstitial1);
  interstitial1->loadAd(kb::AdRequest::Builder().build());
}

// MyStart does not call this: networkWhenReady requests interstitial 2 once interstitial 1 has had
// its turn. A new request destroys the object held before.
void AdsManager::ShowNetworkInterstitialRequest02() {
  interstitial2 = std::make_unique<kb::InterstitialAd>(adUnitIdInterstitial2);
  interstitial2->loadAd(kb::AdRequest::Builder().build());
}

void AdsManager::ShowPlacementBanner() {
  kb::PlacementAdService::current().setBannerPosition(kb::BannerPosition::TopCenter);
  startSafely(ShowPlacementBannerWhenReady());
}

kb::Routine AdsManager::ShowPlacementBannerWhenReady() {
  int failed = 0;
  for (;;) {
    if (kb::PlacementAdService::current().isReady(banner_placement_ads)) {
      if (failed < Placement_BannerAds_Max_Attempts) {
        isPlacementBannerVisible = true;
        kb::PlacementAdService::current().showBanner(banner_placement_ads);
      }
      co_return;
    }
    // The miss is counted before the wait, so the 20th miss still waits once and then gives up
    // without another check: 20 x 0.5 s = 10 s.
    ++failed;
    co_await bannerCheckDelay_;
    if (failed >= Placement_BannerAds_Max_Attempts) {
      isPlacementBannerVisible = false;
      if (bannerView) bannerView->show();
      co_return;
    }
  }
}

// Catches only what is thrown while startRoutine runs; the caller builds the routine outside this
// try, and a later resumption is outside it too.
void AdsManager::startSafely(kb::Routine routine) {
  try {
    startRoutine(std::move(routine));
  } catch (const std::exception& e) {
    kb::Log::write(std::string("AdsManager: ") + e.what());
  } catch (...) {
    kb::Log::write("AdsManager: an interstitial could not be started");
  }
}

void AdsManager::showInterstitialAdsInCounter() {
  // The counter moves on before the routine starts, so a source that gives up and calls back in
  // gets the next position, not its own again.
  const int position = currentAdCounter++;
  switch (position) {
    case 0:
      startSafely(ShowPlacementAdWhenReady01());
      break;
    case 1:
      startSafely(ShowNetworkInterstitialAds01WhenReady());
      break;
    case 2:
      startSafely(ShowPlacementAdWhenReady02());
      break;
    // Takes position 3 and any other value outside 0 to 2, then restarts the rotation at 0.
    default:
      currentAdCounter = 0;
      startSafely(ShowNetworkInterstitialAds02WhenReady());
      break;
  }
}

void AdsManager::ShowPlacementAds01() { startSafely(ShowPlacementAdWhenReady01()); }
void AdsManager::ShowPlacementAds02() { startSafely(ShowPlacementAdWhenReady02()); }
void AdsManager::ShowNetworkInterstitialAds01() { startSafely(ShowNetworkInterstitialAds01WhenReady()); }
void AdsManager::ShowNetworkInterstitialAds02() { startSafely(ShowNetworkInterstitialAds02WhenReady()); }

kb::Routine AdsManager::ShowPlacementAdWhenReady01() { return placementWhenReady(&non_rewarded_placement_ads); }
kb::Routine AdsManager::ShowPlacementAdWhenReady02() { return placementWhenReady(&my_non_rewarded_placement_ads); }

// The pointer must stay valid across the waits; both callers pass a member of this manager. The
// name is read again at each check.
kb::Routine AdsManager::placementWhenReady(const std::string* placement) {
  placementAdsAttemptCounter = 0;
  while (placementAdsAttemptCounter < PlacementAds_Max_Attempts) {
    kb::PlacementAdService& service = kb::PlacementAdService::current();
    if (service.isReady(*placement)) {
      service.show(*placement);
      placementAdsAttemptCounter = 0;
      co_return;
    }
    ++placementAdsAttemptCounter;
    co_await checkDelay_;
  }
  // Not ready in time: the next source of the rotation.
  showInterstitialAdsInCounter();
  placementAdsAttemptCounter = 0;
}

kb::Routine AdsManager::ShowNetworkInterstitialAds01WhenReady() { return networkWhenReady(true); }
kb::Routine AdsManager::ShowNetworkInterstitialAds02WhenReady() { return networkWhenReady(false); }

kb::Routine AdsManager::networkWhenReady(bool first) {
  networkAdsAttemptCounter = 0;
  for (;;) {
    // Looked up again on each pass, since a request made during the wait may have replaced the ad.
    std::unique_ptr<kb::InterstitialAd>& mine = first ? interstitial1 : interstitial2;
    const bool loaded = mine && mine->isLoaded();
    if (networkAdsAttemptCounter >= NetworkAds_Max_Attempts || loaded) {
      // The other interstitial loads now, while this one is shown or given up.
      if (first)
        ShowNetworkInterstitialRequest02();
      else
        ShowNetworkInterstitialRequest01();
      // The counter decides here, not loaded: after 20 misses the ad is given up even if this last
      // pass finds it loaded.
      if (networkAdsAttemptCounter < NetworkAds_Max_Attempts) {
        if (mine) mine->show();
      } else if (first) {
        showInterstitialAdsInCounter();  // the chain ends after network interstitial 2
      }
      networkAdsAttemptCounter = 0;
      co_return;
    }
    ++networkAdsAttemptCounter;
    co_await checkDelay_;
  }
}

void AdsManager::ShowPlacementRewardedAd(kb::Component* referClass) {
  // Set before show, so that a finish notification sent from within show clears it afterwards.
  myRefClass = referClass;
  kb::PlacementAdService::current().show(rewarded_placement_ads);
}

bool AdsManager::CheckPlacementRewardedVideoAvailable() {
  return kb::PlacementAdService::current().isReady(rewarded_placement_ads);
}

void AdsManager::onPlacementFinish(const std::string& placementId, kb::ShowResult result) {
  if (result == kb::ShowResult::Failed && placementId == rewarded_placement_ads)
    kb::Log::write("The ad did not finish due to an error.");
  // Cleared when any placement finishes, whatever the result, not just the rewarded one.
  myRefClass = nullptr;
}
