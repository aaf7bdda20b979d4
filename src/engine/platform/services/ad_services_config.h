#pragma once
// AdServicesConfig: how the two stand-in ad services behave, read from the deployment settings.
// Readiness delays are real seconds after a load begins; a fill rate is the chance (0 to 1) that a
// load ends with an ad at all, so 0 makes a source that is never ready.
#include <cstdint>

namespace kb {

class Settings;

struct AdServicesConfig {
  bool visible = true;                     // "adsVisible": false keeps every call and trace, shows nothing
  float placementReadyDelay = 1.0f;        // "adsPlacementReadyDelay": interstitial and rewarded placements
  float placementFillRate = 1.0f;          // "adsPlacementFillRate"
  float placementBannerReadyDelay = 2.0f;  // "adsPlacementBannerReadyDelay"
  float placementBannerFillRate = 1.0f;    // "adsPlacementBannerFillRate"
  float networkLoadDelay = 1.0f;           // "adsNetworkLoadDelay": banner and interstitial loads
  float networkFillRate = 1.0f;            // "adsNetworkFillRate"
  float closeButtonDelay = 2.0f;           // "adsCloseButtonDelay": real seconds before a card can be closed
  std::uint64_t seed = 1;                  // "adsSeed": the fill draws, apart from the game's own generator

  static AdServicesConfig fromSettings(const Settings& settings);
};

}  // namespace kb
