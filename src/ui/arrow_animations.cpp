/*
 * Steps through the object's children in an endless routine, with currentIndex at -1 before the
 * first step. The child count is read afresh each round, so an object without children simply
 * keeps waiting.
 */
#include "ui/arrow_animations.h"

#include "engine/core/scene_object.h"

void ArrowAnimations::describe(kb::TypeBuilder<ArrowAnimations>& t) {
  t.field("delayFactor", &ArrowAnimations::delayFactor).field("currentIndex", &ArrowAnimations::currentIndex);
}

void ArrowAnimations::onEnable() {
  currentIndex = -1;
  startRoutine(StartAnimation());
}

kb::Routine ArrowAnimations::StartAnimation() {
  for (;;) {
    kb::Transform& t = transform();
    const int n = t.childCount();
    if (n > 0) {
      ++currentIndex;
      // With 3 children, index 3 hides child 2 and wraps to show child 0.
      if (currentIndex >= n) {
        t.child(n - 1)->object().setActive(false);
        currentIndex = 0;
      } else if (currentIndex > 0) {
        t.child(currentIndex - 1)->object().setActive(false);
      }
      t.child(currentIndex)->object().setActive(true);
    }
    co_await kb::wait(delayFactor);
  }
}
