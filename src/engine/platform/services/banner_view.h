#pragma once
// BannerView: a network banner of one ad unit, size and screen position. loadAd() fetches an ad in
// the background; show() asks for it on screen, which happens as soon as it has loaded (and is
// traced then). A load without fill leaves the view empty for good: make a new view to retry.
#include <string>

#include "engine/platform/services/ad_request.h"

namespace kb {

class AdServices;

class BannerView {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void loadAd(const AdRequest& request);
  bool isLoaded() const;
  void show();
  void hide();
  bool isOnScreen() const { return card_ >= 0; }

  const std::string& adUnitId() const { return unitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

 private:
  friend class AdServices;
  void poll();

  AdServices* services_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  bool loading_ = false, filled_ = false, wanted_ = false;
  double readyAt_ = 0.0;
  int card_ = -1;
};

}  // namespace kb
