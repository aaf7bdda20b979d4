/*
 * Builds an AdServicesConfig from Settings, with the struct's defaults as fallbacks except for the
 * seed's literal 1, and forces numbers into range so that later code need not check them.
 */
#include "engine/platform/services/ad_services_config.h"

#include <algorithm>

#include "engine/core/settings.h"

namespace kb {

namespace {
float rate(const Settings& s, const char* key, float fallback) {
  // A setting of 1.5 becomes 1 and -0.2 becomes 0.
  return std::clamp(s.getFloat(key, fallback), 0.0f, 1.0f);
}
float delay(const Settings& s, const char* key, float fallback) { return std::max(0.0f, s.getFloat(key, fallback)); }
}  // namespace

AdServicesConfig AdServicesConfig::fromSettings(const Settings& s) {
  AdServicesConfig c;
  c.visible = s.getBool("adsVisible", c.visible);
  c.placementReadyDelay = delay(s, "adsPlacementReadyDelay", c.placementReadyDelay);
  c.placementFillRate = rate(s, "adsPlacementFillRate", c.placementFillRate);
  c.placementBannerReadyDelay = delay(s, "adsPlacementBannerReadyDelay", c.placementBannerReadyDelay);
  c.placementBannerFillRate = rate(s, "adsPlacementBannerFillRate", c.placementBannerFillRate);
  c.networkLoadDelay = delay(s, "adsNetworkLoadDelay", c.networkLoadDelay);
  c.networkFillRate = rate(s, "adsNetworkFillRate", c.networkFillRate);
  c.closeButtonDelay = delay(s, "adsCloseButtonDelay", c.closeButtonDelay);
  // The clamp must come before the unsigned cast: -5 becomes 0, where casting it directly would
  // give a huge seed.
  c.seed = static_cast<std::uint64_t>(std::max(0, s.getInt("adsSeed", 1)));
  return c;
}

}  // namespace kb
