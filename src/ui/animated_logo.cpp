/*
 * Each run of the routine shows one frame, waits, then starts a new run or deactivates the object.
 * The position survives between runs in frameCounter and counter. The wait is built once at
 * creation, so a later change of delayTime does not alter the pace.
 */
#include "ui/animated_logo.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

void AnimatedLogo::describe(kb::TypeBuilder<AnimatedLogo>& t) {
  t.field("isLoop", &AnimatedLogo::isLoop)
      .field("counter", &AnimatedLogo::counter)
      .field("ninjaFrames", &AnimatedLogo::ninjaFrames)
      .field("delayTime", &AnimatedLogo::delayTime)
      .field("frameCounter", &AnimatedLogo::frameCounter);
}

void AnimatedLogo::onCreate() {
  delay_ = kb::Wait{delayTime};
  showLogoAnim();
}

void AnimatedLogo::showLogoAnim() { startRoutine(StartLogoAnim()); }

kb::Routine AnimatedLogo::StartLogoAnim() {
  if (ninjaFrames.empty()) co_return;  // nothing to show
  frameCounter %= static_cast<int>(ninjaFrames.size());
  // The counter drops as each pass begins: from 3 the passes start at 2, 1 and 0, and the fourth
  // start gives -1, which ends a sequence that does not loop.
  if (frameCounter == 0) --counter;
  if (auto* image = getComponent<kb::Image>()) {
    image->setEnabled(true);
    image->sprite = ninjaFrames[static_cast<std::size_t>(frameCounter)];
  }
  ++frameCounter;
  co_await delay_;
  if (isLoop || counter >= 0)
    showLogoAnim();
  else
    object().setActive(false);
}
