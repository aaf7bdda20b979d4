#pragma once
// InterstitialAd: one full-screen network ad of an ad unit. loadAd() fetches it in the background;
// isLoaded() turns true once it has arrived (never, when the network had no fill); show() puts a
// loaded ad on screen once. An interstitial is used once: make a new one for the next ad.
#include <string>

#include "engine/platform/services/ad_request.h"

namespace kb {

class AdServices;

class InterstitialAd {
 public:
  explicit InterstitialAd(std::string adUnitId);
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  void loadAd(const AdRequest& request);
  bool isLoaded() const;
  // Shows a loaded ad and returns true; otherwise shows nothing and returns false.
  bool show();
  bool wasShown() const { return shown_; }
  const std::string& adUnitId() const { return unitId_; }

 private:
  AdServices* services_;
  std::string unitId_;
  bool loading_ = false, filled_ = false, shown_ = false;
  double readyAt_ = 0.0;
};

}  // namespace kb
