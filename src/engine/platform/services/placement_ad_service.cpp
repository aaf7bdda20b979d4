/*
 * Takes named placements through a cycle: loading, ready, showing, then loading again when the
 * card closes. initialize() creates them and starts the loads; poll(), called from
 * AdServices::endFrame, then retries loads without fill and announces each ready one once per
 * load. Banners skip the showing state and share a single card slot, bannerCard_.
 */
#include "engine/platform/services/placement_ad_service.h"

#include <algorithm>
#include <sstream>

#include "engine/core/settings.h"
#include "engine/platform/services/ad_services.h"

namespace kb {

namespace {
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  // Empty items are dropped, so "a,,b" gives two ids, but spaces stay part of an id.
  while (std::getline(in, item, ','))
    if (!item.empty()) out.push_back(item);
  return out;
}
// A load that found no ad tries again after its delay, but never more often than this.
constexpr double kMinRetry = 0.5;
}  // namespace

PlacementAdService& PlacementAdService::current() { return AdServices::current().placements(); }

void PlacementAdService::initialize(const std::string& gameId, bool testMode) {
  // Later calls change nothing, so the first game id and mode stand.
  if (initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  const Settings& s = Settings::instance();
  for (const std::string& id : splitList(s.get("adsPlacements", "video,rewardedVideo"))) {
    Placement p;
    p.id = id;
    placements_.push_back(p);
  }
  for (const std::string& id : splitList(s.get("adsBannerPlacements", "bannerPlacement"))) {
    Placement p;
    p.id = id;
    p.banner = true;
    placements_.push_back(p);
  }
  for (Placement& p : placements_) beginLoad(p);
}

void PlacementAdService::addListener(PlacementAdListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void PlacementAdService::removeListener(PlacementAdListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

PlacementAdService::Placement* PlacementAdService::find(const std::string& id) {
  for (Placement& p : placements_)
    if (p.id == id) return &p;
  return nullptr;
}

// The fill is drawn now but counts only from readyAt: a load begun at 5.0 with a delay of 1 is
// settled at 6.0.
void PlacementAdService::beginLoad(Placement& p) {
  const AdServicesConfig& c = services_.config();
  p.loading = true;
  p.readyNotified = false;
  p.filled = services_.drawFill(p.banner ? c.placementBannerFillRate : c.placementFillRate);
  p.readyAt = services_.now() + (p.banner ? c.placementBannerReadyDelay : c.placementReadyDelay);
}

// Acts only on a load whose delay has passed without fill. With a delay of 0 the next attempt
// still waits 0.5 seconds, so an unfilled placement does not draw again every frame.
void PlacementAdService::refresh(Placement& p) {
  if (!p.loading || p.filled || services_.now() < p.readyAt) return;
  // No fill this time: the next attempt starts now.
  const AdServicesConfig& c = services_.config();
  p.filled = services_.drawFill(p.banner ? c.placementBannerFillRate : c.placementFillRate);
  p.readyAt = services_.now() +
              std::max(kMinRetry, static_cast<double>(p.banner ? c.placementBannerReadyDelay : c.placementReadyDelay));
}

bool PlacementAdService::isReady(const std::string& placementId) {
  if (!initialized_) return false;
  Placement* p = find(placementId);
  if (!p || p->showing) return false;
  // A query can therefore start a retry itself, without waiting for poll().
  refresh(*p);
  return p->loading && p->filled && services_.now() >= p->readyAt;
}

void PlacementAdService::show(const std::string& placementId) {
  Placement* p = find(placementId);
  // isReady() is false for an unknown id, so it must come first: p->banner is then read only when
  // p is not null.
  if (!isReady(placementId) || p->banner) {
    for (auto* l : listenersCopy()) l->onPlacementError("placement \"" + placementId + "\" is not ready");
    for (auto* l : listenersCopy()) l->onPlacementFinish(placementId, ShowResult::Failed);
    return;
  }
  // Set before listeners run, so a show() of the same placement from onPlacementStart fails as not
  // ready.
  p->loading = false;
  p->showing = true;
  for (auto* l : listenersCopy()) l->onPlacementStart(placementId);
  // With ads not visible, openCard runs cardClosed before it returns, so start and finish both
  // arrive inside show().
  services_.openCard(AdCard::Kind::Interstitial, "placement", true, [this, placementId] { cardClosed(placementId); });
}

void PlacementAdService::cardClosed(const std::string& placementId) {
  if (Placement* p = find(placementId)) {
    p->showing = false;
    // The new load begins before listeners are told, so one that asks isReady() from
    // onPlacementFinish sees the state of the next ad.
    beginLoad(*p);
  }
  for (auto* l : listenersCopy()) l->onPlacementFinish(placementId, ShowResult::Finished);
}

void PlacementAdService::showBanner(const std::string& placementId) {
  Placement* p = find(placementId);
  if (!p || !p->banner || !isReady(placementId)) {
    for (auto* l : listenersCopy()) l->onPlacementError("banner placement \"" + placementId + "\" is not ready");
    return;
  }
  if (bannerCard_ >= 0) return;  // already on screen
  // Positions other than these three use the bottom strip.
  const bool top = bannerPosition_ == BannerPosition::TopCenter || bannerPosition_ == BannerPosition::TopLeft ||
                   bannerPosition_ == BannerPosition::TopRight;
  bannerCard_ = services_.openCard(AdCard::Kind::Banner, "placement", top);
}

void PlacementAdService::hideBanner() {
  if (bannerCard_ < 0) return;
  services_.closeCard(bannerCard_);
  // The placement itself stays loaded, so showBanner() can open a new card without another load.
  bannerCard_ = -1;
}

void PlacementAdService::poll() {
  if (!initialized_) return;
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    Placement& p = placements_[i];
    if (p.readyNotified || !isReady(p.id)) continue;
    // Must be set before the listeners run: one may call show(), and with ads not visible that
    // closes the card and begins a new load at once, clearing the flag. Setting it afterwards
    // would silence the next ready notice.
    p.readyNotified = true;
    const std::string id = p.id;
    for (auto* l : listenersCopy()) l->onPlacementReady(id);
  }
}

}  // namespace kb
