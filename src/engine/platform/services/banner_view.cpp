/*
 * Puts a network banner on screen once show() has been called and a filled load has passed its
 * delay. poll() tests both, from show() and from AdServices::endFrame, so loadAd() and show() may
 * come in either order.
 */
#include "engine/platform/services/banner_view.h"

#include "engine/platform/services/ad_services.h"

namespace kb {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : services_(&AdServices::current()), unitId_(std::move(adUnitId)), size_(size), position_(position) {
  services_->addBannerView(this);
}

BannerView::~BannerView() {
  // The card belongs to AdServices and would otherwise stay open after the view is gone.
  hide();
  services_->removeBannerView(this);
}

void BannerView::loadAd(const AdRequest&) {
  loading_ = true;
  filled_ = services_->drawFill(services_->config().networkFillRate);
  readyAt_ = services_->now() + services_->config().networkLoadDelay;
}

bool BannerView::isLoaded() const { return loading_ && filled_ && services_->now() >= readyAt_; }

void BannerView::show() {
  wanted_ = true;
  poll();
}

void BannerView::hide() {
  wanted_ = false;
  if (card_ >= 0) services_->closeCard(card_);
  card_ = -1;
}

void BannerView::poll() {
  if (wanted_ && card_ < 0 && isLoaded())
    card_ = services_->openCard(AdCard::Kind::Banner, "network", position_ == AdPosition::Top);
}

}  // namespace kb
