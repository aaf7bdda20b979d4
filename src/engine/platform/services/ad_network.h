#pragma once
// AdNetwork: the banner and interstitial ad network as the game sees it: initialise, then make
// banner views and interstitial ads (banner_view.h, interstitial_ad.h) and load them with ad
// requests. This build's network is a stand-in serving the game's own house ads (AdServices).
#include <functional>

namespace kb {

class AdNetwork {
 public:
  struct InitializationStatus {
    bool ready = true;
  };
  // Initialises the network of World::current(); `onComplete` runs at the end of the frame.
  static void initialize(std::function<void(const InitializationStatus&)> onComplete);
  static bool isInitialized();
};

}  // namespace kb
