/*
 * Slides a dialog in from, or out to, a randomly drawn side by giving the tween one target
 * coordinate in the parent's space. Both directions measure the screen first and subtract half of
 * it, since local positions count from the centre.
 */
#include "ui/dialog_animation.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/tween/tween.h"

// Falls back to the fixed size when there is no parent, no rectangle, or a rectangle with a side
// that is not positive.
glm::vec2 DialogAnimation::screenSize() const {
  if (kb::SceneObject* p = object().parent())
    if (auto* rt = p->getComponent<kb::RectTransform>())
      if (rt->size().x > 0.0f && rt->size().y > 0.0f) return rt->size();
  return {1280.0f, 720.0f};
}

void DialogAnimation::playAnimation() {
  const int r = world().random().range(1, 10000) % 4;
  // `moveFrom` ends at the current position, so the dialog is centred first; otherwise one that
  // had slid out earlier would return to its off-screen place.
  transform().setLocalPosition(glm::vec3(0.0f));
  const glm::vec2 screen = screenSize();
  // Screen coordinates to the parent's, whose origin is the screen's centre.
  const glm::vec2 half = screen * 0.5f;
  kb::TweenArgs args{{"time", 2.0f}, {"islocal", true}};
  switch (r) {
    case 0:
      // On a 1280 x 720 screen the four cases start at x = 640, x = -640, y = -360 and y = 360.
      args.set({"x", screen.x - half.x});
      break;
    case 1:
      args.set({"x", 0.0f - half.x});
      break;
    case 2:
      args.set({"y", 0.0f - half.y});
      break;
    default:
      args.set({"y", screen.y - half.y});
      break;
  }
  kb::Tween::moveFrom(object(), args);
}

void DialogAnimation::exitAnimation() {
  const int r = world().random().range(1, 10000) % 4;
  const glm::vec2 screen = screenSize();
  const glm::vec2 half = screen * 0.5f;
  // `hideObject` is named by string, so renaming the method means changing this too.
  kb::TweenArgs args{{"time", 1.25f}, {"islocal", true}, {"oncomplete", "hideObject"}};
  switch (r) {
    case 0:
      // With a width of 1280 this gives -3200, and the opposite case 1920.
      args.set({"x", -2.0f * screen.x - half.x});
      break;
    case 1:
      args.set({"x", 2.0f * screen.x - half.x});
      break;
    case 2:
      args.set({"y", -2.0f * screen.y - half.y});
      break;
    default:
      args.set({"y", 2.0f * screen.y - half.y});
      break;
  }
  kb::Tween::moveTo(object(), args);
}

void DialogAnimation::hideObject() { object().setActive(false); }
