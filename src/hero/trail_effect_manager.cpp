/*
 * Swings a trail's length by a routine that starts on creation and calls pulseStep every 0.1 s.
 */
#include "hero/trail_effect_manager.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/trail_renderer.h"

void TrailEffectManager::onCreate() {
  trailRender = getComponent<kb::TrailRenderer>();
  startRoutine(pulse());
}

// Reaching the threshold only flips the direction. Shortening from 0.12 gives 0.07, a flip, 0.12,
// then another flip: a cycle of four steps.
void TrailEffectManager::pulseStep() {
  if (!trailRender) return;
  const float t = trailRender->time();
  if (isMoveUp) {
    if (t < 0.1f)
      trailRender->setTime(t + 0.05f);
    else
      isMoveUp = false;
  } else {
    if (t > 0.1f)
      trailRender->setTime(t - 0.05f);
    else
      isMoveUp = true;
  }
}

kb::Routine TrailEffectManager::pulse() {
  for (;;) {
    pulseStep();
    co_await kb::wait(0.1f);
  }
}

void TrailEffectManager::describe(kb::TypeBuilder<TrailEffectManager>& t) {
  t.field("isMoveUp", &TrailEffectManager::isMoveUp);
}
