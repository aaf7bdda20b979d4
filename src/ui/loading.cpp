#include "ui/loading.h"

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
  while (!op->isDone) {
    if (mStart) mStart->setActive(!mStart->activeSelf());
    co_await kb::nextFrame();
  }
}
