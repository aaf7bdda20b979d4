#pragma once
// PlacementAdListener: the notifications of the placement ad service. They come on the game
// thread, between frames or from inside a service call.
#include <string>

namespace kb {

enum class ShowResult { Failed, Skipped, Finished };

class PlacementAdListener {
 public:
  virtual ~PlacementAdListener() = default;
  virtual void onPlacementReady(const std::string& /*placementId*/) {}
  virtual void onPlacementError(const std::string& /*message*/) {}
  virtual void onPlacementStart(const std::string& /*placementId*/) {}
  virtual void onPlacementFinish(const std::string& placementId, ShowResult result) = 0;
};

}  // namespace kb
