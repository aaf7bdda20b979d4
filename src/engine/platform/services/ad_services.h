#pragma once
// engine/platform/services: the platform's stand-ins for the things a phone provides around the
// game: the two ad services (placement_ad_service.h; ad_network.h with banner_view.h and
// interstitial_ad.h), the full-screen video player (video_player.h) and opening a web address
// (url_opener.h). Quitting is World::quit().
//
// AdServices is the shared back of both ad services for one World: the clock they load against
// (real time), the draws that decide fill (a generator of their own, so ads never disturb the
// game's random sequence), the `ad` trace events, and the house-ad cards on screen. Every card
// shown is traced; with ads not visible ("adsVisible" false, --no-ads) the cards are traced and
// closed at once and nothing is drawn. It joins the world's frame to finish loads once a frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/random.h"
#include "engine/platform/services/ad_services_config.h"
#include "engine/platform/services/placement_ad_service.h"

namespace kb {

class BannerView;
class HouseAdPresenter;
class World;

// One house ad on screen (or, with ads not visible, one that was traced and closed).
struct AdCard {
  enum class Kind { Interstitial, Banner };
  int id = 0;
  Kind kind = Kind::Interstitial;
  std::string source;  // "placement" or "network"
  bool top = true;     // banners: top or bottom strip
  double openedAt = 0.0;
  bool open = true;
};

class AdServices : public FrameSystem {
 public:
  static constexpr int kOrder = 900;

  // The world's ad services, made from kb::Settings on first use.
  static AdServices& of(World& world);
  static AdServices& current();
  // Installs services with an explicit configuration (tests; the app may too). Replaces none:
  // throws std::logic_error when the world already has them.
  static AdServices& install(World& world, const AdServicesConfig& config);

  ~AdServices() override;
  AdServices(const AdServices&) = delete;
  AdServices& operator=(const AdServices&) = delete;

  World& world() const { return world_; }
  const AdServicesConfig& config() const { return config_; }
  PlacementAdService& placements() { return placements_; }
  double now() const;
  // True with probability `rate` (0 never, 1 always).
  bool drawFill(float rate);

  // Cards: opened by the services; an interstitial card closes by its close button (or
  // closeCard) once `closeButtonDelay` real seconds have passed; banners stay until hidden.
  int openCard(AdCard::Kind kind, const std::string& source, bool top, std::function<void()> onClosed = {});
  // Closes an open card; an interstitial only once it may be closed. Returns whether it closed.
  bool closeCard(int id);
  bool canClose(int id) const;
  const AdCard* card(int id) const;
  std::vector<AdCard> openCards() const;

  void addBannerView(BannerView* view) { bannerViews_.push_back(view); }
  void removeBannerView(BannerView* view);
  void networkInitialized(std::function<void()> onComplete);
  bool networkReady() const { return networkInitialized_; }

  void endFrame(World& world) override;

 private:
  AdServices(World& world, const AdServicesConfig& config);
  struct OpenCard {
    AdCard card;
    std::function<void()> onClosed;
  };

  World& world_;
  AdServicesConfig config_;
  Random random_;
  PlacementAdService placements_;
  std::vector<BannerView*> bannerViews_;
  std::vector<OpenCard> cards_;
  std::vector<std::function<void()>> pendingCompletions_;
  std::unique_ptr<HouseAdPresenter> presenter_;
  bool networkInitialized_ = false;
  int nextCard_ = 1;
};

}  // namespace kb
