#pragma once
// PlacementAdService: the placement ad service as the game sees it. It is initialised once with
// the game id and the test-mode flag; placements are named ("video", "rewardedVideo",
// "bannerPlacement"); each loads in the background after initialisation and after each show, and
// is ready once loaded. Show and banner calls on a placement that is not ready fail with an error
// notification. Listeners hear ready, error, start and finish.
//
// This build's service is a stand-in that serves the game's own house ads (AdServices); its load
// times and fill rates come from the deployment settings. One service per World.
#include <string>
#include <vector>

#include "engine/platform/services/placement_ad_listener.h"

namespace kb {

class AdServices;
class World;

enum class BannerPosition { TopCenter, TopLeft, TopRight, BottomCenter, BottomLeft, BottomRight, Center };

class PlacementAdService {
 public:
  // The service of World::current() (created with its AdServices on first use).
  static PlacementAdService& current();

  void initialize(const std::string& gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

  void addListener(PlacementAdListener* listener);
  void removeListener(PlacementAdListener* listener);

  // False before initialisation, for an unknown placement, while loading and while shown.
  bool isReady(const std::string& placementId);
  // Shows a ready interstitial or rewarded placement as a full-screen card; finish comes when the
  // card is closed (at once when ads are not visible). A placement that is not ready: error, then
  // finish with Failed.
  void show(const std::string& placementId);

  void setBannerPosition(BannerPosition position) { bannerPosition_ = position; }
  BannerPosition bannerPosition() const { return bannerPosition_; }
  // Shows a ready banner placement at the banner position; otherwise an error notification.
  void showBanner(const std::string& placementId);
  void hideBanner();
  bool bannerShown() const { return bannerCard_ >= 0; }

  PlacementAdService(const PlacementAdService&) = delete;
  PlacementAdService& operator=(const PlacementAdService&) = delete;

 private:
  friend class AdServices;
  struct Placement {
    std::string id;
    bool banner = false;
    bool loading = false;
    bool filled = false;
    bool showing = false;
    bool readyNotified = false;
    double readyAt = 0.0;
  };
  explicit PlacementAdService(AdServices& services) : services_(services) {}
  Placement* find(const std::string& id);
  void beginLoad(Placement& p);
  void refresh(Placement& p);
  void poll();  // once a frame: finished loads, ready notifications
  void cardClosed(const std::string& placementId);
  std::vector<PlacementAdListener*> listenersCopy() const { return listeners_; }

  AdServices& services_;
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::vector<Placement> placements_;
  std::vector<PlacementAdListener*> listeners_;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
  int bannerCard_ = -1;
};

}  // namespace kb
