#pragma once
// Canvas: the root of a UI tree. Its rectangle is the whole window; its children are laid out in
// canvas units of the reference layout (1280×720), scaled to the window by one factor that
// blends the width and height ratios (matchWidthOrHeight 0: width, 1: height, geometric blend
// in between). Canvases draw in ascending sortOrder, later ones on top.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class Canvas : public Behaviour {
 public:
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;

  // Window pixels per canvas unit for a window of `screen` pixels.
  float scaleFor(glm::vec2 screen) const { return scaleFor(screen, referenceResolution, matchWidthOrHeight); }
  static float scaleFor(glm::vec2 screen, glm::vec2 reference, float match);

  static void describe(TypeBuilder<Canvas>& t);
};

}  // namespace kb
