#include "ui/bright_up.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"

void BrightUp::describe(kb::TypeBuilder<BrightUp>& t) {
  t.field("isDestroyed", &BrightUp::isDestroyed).field("currentTrans", &BrightUp::currentTrans);
}

void BrightUp::onEnable() {
  image = getComponent<kb::Image>();
  currentTrans = 255.0f;
  fading_ = false;
  if (image) image->setEnabled(true);
}

void BrightUp::lateUpdate() {
  // Real time: a fade counted in frames ran ten times longer on a renderer drawing 6 frames a
  // second, and the level-end slow motion must not stretch it either.
  if (fading_) currentTrans = std::max(0.0f, currentTrans - kFadePerSecond * world().unscaledDeltaTime());
  fading_ = true;
  if (currentTrans > 0.0f) {
    if (image) image->color = glm::vec4(0.0f, 0.0f, 0.0f, currentTrans / 255.0f);
  } else if (isDestroyed) {
    world().destroy(&object());
  } else if (image) {
    image->setEnabled(false);
  }
}
