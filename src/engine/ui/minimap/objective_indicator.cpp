#include "engine/ui/minimap/objective_indicator.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"

namespace kb {

void ObjectiveIndicator::describe(TypeBuilder<ObjectiveIndicator>& t) {
  t.field("target", &ObjectiveIndicator::target).field("offset", &ObjectiveIndicator::offset);
}

void ObjectiveIndicator::lateUpdate() {
  if (target && target != &transform()) transform().setPosition(target->position() + offset);
}

void ObjectiveIndicator::fadeOut(float seconds) {
  // A second call restarts from the current alpha instead of jumping back to full.
  if (fading_) stopRoutine(fade_);
  fading_ = false;
  // The graphics' own alphas are taken once, so a second fade scales from them too.
  if (graphics_.empty())
    for (Graphic* g : object().getComponentsInChildren<Graphic>(true)) graphics_.push_back({g, g->color.a});
  if (!(seconds > 0.0f) || !object().activeInHierarchy()) {
    applyAlpha(0.0f);
    object().setActive(false);
    return;
  }
  fading_ = true;
  fade_ = startRoutine(fadeRoutine(seconds));
}

Routine ObjectiveIndicator::fadeRoutine(float seconds) {
  const float from = alpha_;
  const double start = world().time();
  for (;;) {
    co_await nextFrame();
    const float t = static_cast<float>(world().time() - start) / seconds;
    if (t >= 1.0f) break;
    applyAlpha(from * (1.0f - t));
  }
  applyAlpha(0.0f);
  fading_ = false;
  object().setActive(false);
}

void ObjectiveIndicator::applyAlpha(float a) {
  alpha_ = std::clamp(a, 0.0f, 1.0f);
  for (const Faded& f : graphics_)
    if (f.graphic && !f.graphic->isDestroyed()) f.graphic->color.a = f.baseAlpha * alpha_;
}

}  // namespace kb
