/*
 * Runs an endless pulse on a level tile. Enabling looks up the rectangle and the image and then
 * starts the routine, which needs those pointers.
 */
#include "ui/level_animation.h"

#include <array>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

void LevelAnimation::describe(kb::TypeBuilder<LevelAnimation>& t) {
  t.field("animations", &LevelAnimation::animations).field("delay", &LevelAnimation::delay);
}

void LevelAnimation::onEnable() {
  mTransform = getComponent<kb::RectTransform>();
  mImage = getComponent<kb::Image>();
  startRoutine(StartAnimation());
}

kb::Routine LevelAnimation::StartAnimation() {
  struct Step {
    glm::vec2 size;
    std::size_t frame;
  };
  static constexpr std::array<Step, 4> kSteps = {
      {{{52.0f, 36.0f}, 0}, {{76.0f, 46.0f}, 1}, {{90.0f, 56.0f}, 2}, {{76.0f, 46.0f}, 1}}};
  // `delay` is read once per start, so a later change waits for the next enable. At 0.15 s a full
  // pulse takes 4 × 0.15 = 0.6 s.
  const kb::Wait pause{delay};
  for (;;) {
    for (const Step& s : kSteps) {
      if (mTransform) mTransform->sizeDelta = s.size;
      if (mImage && s.frame < animations.size()) mImage->sprite = animations[s.frame];
      co_await pause;
    }
  }
}
