// HeroCamera: the short shake of the view when a blow hurts the hero.
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"
#include "state/game_constants.h"
#include "state/settings_store.h"

namespace {
// The player's share of the shake, 0 to 1 (all of it without a settings store: tests, tools).
float shakeShare() {
  if (SettingsStore* s = SettingsStore::current())
    return std::clamp(static_cast<float>(s->getInt(HeroCamera::kShakeSettingKey)) / 100.0f, 0.0f, 1.0f);
  return 1.0f;
}
}  // namespace

void HeroCamera::shakeOnHurt() {
  const int hurts = hCtrl ? hCtrl->hurtCount : 0;
  if (seenHurts_ >= 0 && hurts > seenHurts_) {
    const float whole = static_cast<float>(std::max(1, hCtrl->getTotalHealth()));
    const float degrees = std::min(hurtShakeMax, hurtShakeScale * static_cast<float>(hCtrl->lastHurtAmount) / whole);
    shake_.kick(degrees * shakeShare(), hurtShakeSeconds);
  }
  seenHurts_ = hurts;
  // Under a panel the picture holds still (a pause may stop the clock the shake fades by).
  const GameState state = GameConstants::currentGameState;
  if (state == GameState::LevelPaused || state == GameState::LevelObjective) shake_.stop();
  if (!shake_.running() && !shaking_) return;
  shaking_ = shake_.running();
  kb::Camera* view = nullptr;
  if (cam) {
    view = cam->object().getComponent<kb::Camera>();
    if (!view) view = cam->object().getComponentInChildren<kb::Camera>(true);
  }
  const glm::quat turn = shake_.step(world().deltaTime());
  if (view) view->viewOffset = turn;
}
