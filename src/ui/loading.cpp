#include "ui/loading.h"

#include <cstdint>

#include "ads/ads_manager.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "state/game_constants.h"

void Loading::describe(kb::TypeBuilder<Loading>& t) { t.field("mStart", &Loading::mStart); }

void Loading::onStart() {
  if (AdsManager* ads = AdsManager::Instance()) ads->showInterstitialAdsInCounter();
  startRoutine(LoadScene(GameConstants::currentScene));
}

kb::Routine Loading::LoadScene(std::string sceneName) {
  std::shared_ptr<kb::AsyncLoad> op = world().scenes().loadSceneAsync(sceneName);
  op->allowSceneActivation = true;
  // Once per frame: a next-frame wait begun in the start phase is due later in the same frame.
  std::int64_t flipped = -1;
  while (!op->isDone) {
    if (mStart && world().frameCount() != flipped) {
      mStart->setActive(!mStart->activeSelf());
      flipped = world().frameCount();
    }
    co_await kb::nextFrame();
  }
}
