/*
 * Advances an object's tweens each update, writes their eased values to its transform and then
 * reports those that ended. Tweens are applied in the order added, so when two set the same
 * position the later one wins.
 */
#include "engine/ui/tween/tween_runner.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/tween/tween.h"

namespace kb {

void TweenRunner::add(Active tween) {
  tweens_.push_back(std::move(tween));
  // A tween of no length ends at once.
  if (tweens_.back().duration <= 0.0f && tweens_.back().delay <= 0.0f) update();
}

void TweenRunner::apply(const Active& a, float eased) {
  Transform& t = object().transform();
  if (a.kind == Active::Kind::Rotate) {
    // Scaling the angles keeps full turns, whose start and end rotations look alike; starting from
    // startRotation avoids accumulated error.
    t.setLocalRotation(a.startRotation * eulerToQuat(a.to * eased));
    return;
  }
  const glm::vec3 p = a.from + (a.to - a.from) * eased;
  if (a.local)
    t.setLocalPosition(p);
  else
    t.setPosition(p);
}

void TweenRunner::update() {
  World& w = world();
  std::vector<Active> finished;
  for (std::size_t i = 0; i < tweens_.size();) {
    Active& a = tweens_[i];
    a.elapsed += a.realTime ? w.unscaledDeltaTime() : w.deltaTime();
    if (a.elapsed < a.delay) {
      ++i;
      continue;
    }
    // Elapsed time includes the delay: 1.5 with delay 0.5 and duration 2 gives 0.5.
    const float t = a.duration <= 0.0f ? 1.0f : (a.elapsed - a.delay) / a.duration;
    apply(a, t >= 1.0f ? 1.0f : Tween::ease(a.ease, t));
    if (t >= 1.0f) {
      finished.push_back(std::move(a));
      // The next tween slides into slot i, so i stays.
      tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // Completions last: one may deactivate or destroy the object.
  for (Active& a : finished) {
    if (a.onComplete) a.onComplete();
    if (!a.onCompleteName.empty() && !Actions::instance().invoke(a.onCompleteName, &object(), w))
      Log::write("tween: no operation \"" + a.onCompleteName + "\" on " + object().name());
  }
}

}  // namespace kb
