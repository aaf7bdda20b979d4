/*
 * Loads one interstitial by drawing its fill and setting a ready time, then opens its card a
 * single time. Readiness is worked out from the clock on request, so nothing has to poll.
 */
#include "engine/platform/services/interstitial_ad.h"

#include "engine/platform/services/ad_services.h"

namespace kb {

InterstitialAd::InterstitialAd(std::string adUnitId)
    : services_(&AdServices::current()), unitId_(std::move(adUnitId)) {}

void InterstitialAd::loadAd(const AdRequest&) {
  if (shown_) return;
  loading_ = true;
  // Loading again before show() redraws the fill and restarts the delay.
  filled_ = services_->drawFill(services_->config().networkFillRate);
  readyAt_ = services_->now() + services_->config().networkLoadDelay;
}

bool InterstitialAd::isLoaded() const { return !shown_ && loading_ && filled_ && services_->now() >= readyAt_; }

bool InterstitialAd::show() {
  if (!isLoaded()) return false;
  shown_ = true;
  services_->openCard(AdCard::Kind::Interstitial, "network", true);
  return true;
}

}  // namespace kb
