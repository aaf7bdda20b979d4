#include "ui/bright_up.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"

void BrightUp::describe(kb::TypeBuilder<BrightUp>& t) {
  t.field("isDestroyed", &BrightUp::isDestroyed).field("currentTrans", &BrightUp::currentTrans);
}

void BrightUp::onEnable() {
  image = getComponent<kb::Image>();
  currentTrans = 255.0f;
  if (image) image->setEnabled(true);
}

void BrightUp::lateUpdate() {
  if (currentTrans > 0.0f) {
    if (image) image->color = glm::vec4(0.0f, 0.0f, 0.0f, currentTrans / 255.0f);
    currentTrans -= 2.5f;
  } else if (isDestroyed) {
    world().destroy(&object());
  } else if (image) {
    image->setEnabled(false);
  }
}
