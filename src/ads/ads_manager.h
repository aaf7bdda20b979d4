#pragma once
// AdsManager: the single owner of advertising. On creation the first manager initialises both ad
// services, puts a banner up (the placement banner, or the network banner when that is not ready
// within 20 checks of 0.5 s) and loads the first network interstitial. Every interstitial the game
// asks for goes through showInterstitialAdsInCounter, which rotates placement video, network
// interstitial 1, placement video, network interstitial 2. Each source gets 20 checks of 0.1 s
// (game time: slowed with the time scale) and otherwise hands over to the next source; after
// network interstitial 2 the chain stops, so one call shows at most one ad.
//
// The manager is kept across scene loads; a later copy destroys its own scene object on creation.
// The two placement routines share placementAdsAttemptCounter and the two network routines share
// networkAdsAttemptCounter: a call while a routine of the same service still waits resets the
// shared counter and so lengthens that routine's wait.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "engine/platform/services/placement_ad_listener.h"

namespace kb {
class BannerView;
class InterstitialAd;
class PlacementAdService;
}  // namespace kb

class AdsManager : public kb::Behaviour, public kb::PlacementAdListener {
 public:
  static AdsManager* adsInitializer;
  static AdsManager* Instance() { return adsInitializer; }

  static void describe(kb::TypeBuilder<AdsManager>& t);

  AdsManager();
  ~AdsManager() override;

  // Identifiers: deployment settings of the same names, unless the scene sets them.
  std::string placementGameId;
  bool placementTestMode = false;
  std::string non_rewarded_placement_ads = "video";
  std::string my_non_rewarded_placement_ads = "video";
  std::string rewarded_placement_ads = "rewardedVideo";
  std::string appId;  // kept for the deployment; no call takes it
  std::string adUnitIdBanner;
  std::string adUnitIdInterstitial1;
  std::string adUnitIdInterstitial2;

  std::unique_ptr<kb::BannerView> bannerView;
  std::unique_ptr<kb::InterstitialAd> interstitial1;
  std::unique_ptr<kb::InterstitialAd> interstitial2;

  std::string banner_placement_ads = "bannerPlacement";
  bool isPlacementBannerVisible = false;
  static constexpr int PlacementAds_Max_Attempts = 20;
  int placementAdsAttemptCounter = 0;
  static constexpr int NetworkAds_Max_Attempts = 20;
  int networkAdsAttemptCounter = 0;
  kb::Component* myRefClass = nullptr;  // who asked for the rewarded video; never dereferenced
  static constexpr int Placement_BannerAds_Max_Attempts = 20;
  int currentAdCounter = 0;

  // The rotation: starts the routine of the next source. Never throws.
  void showInterstitialAdsInCounter();

  void MyStart();
  void ShowNetworkBannerRequest();
  void ShowNetworkInterstitialRequest01();
  void ShowNetworkInterstitialRequest02();
  void ShowPlacementBanner();
  kb::Routine ShowPlacementBannerWhenReady();
  void ShowPlacementAds01();
  void ShowPlacementAds02();
  kb::Routine ShowPlacementAdWhenReady01();
  kb::Routine ShowPlacementAdWhenReady02();
  void ShowNetworkInterstitialAds01();
  void ShowNetworkInterstitialAds02();
  kb::Routine ShowNetworkInterstitialAds01WhenReady();
  kb::Routine ShowNetworkInterstitialAds02WhenReady();
  void ShowPlacementRewardedAd(kb::Component* referClass);
  bool CheckPlacementRewardedVideoAvailable();

  // Placement service notifications.
  void onPlacementFinish(const std::string& placementId, kb::ShowResult result) override;

  void onCreate() override;

 private:
  kb::Routine placementWhenReady(const std::string* placement);
  kb::Routine networkWhenReady(bool first);
  void startSafely(kb::Routine routine);

  kb::PlacementAdService* placements_ = nullptr;
  kb::Wait checkDelay_{0.1f};
  kb::Wait bannerCheckDelay_{0.5f};
};

// Registers the advertising components (AdsManager).
void registerAdsTypes(kb::TypeRegistry& registry);
