/*
 * Computes a canvas's scale from the window and reference sizes, and registers the fields that
 * steer it.
 */
#include "engine/ui/canvas.h"
#include "engine/core/portable_math.h"

#include <algorithm>
#include <cmath>

namespace kb {

float Canvas::scaleFor(glm::vec2 screen, glm::vec2 reference, float match, ScreenMatchMode mode) {
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  const float rw = screen.x / reference.x, rh = screen.y / reference.y;
  if (mode == ScreenMatchMode::Expand) return std::min(rw, rh);
  if (mode == ScreenMatchMode::Shrink) return std::max(rw, rh);
  const float m = std::clamp(match, 0.0f, 1.0f);
  // Blending logarithms makes opposite ratios cancel: ratios 2 and 0.5 at match 0.5 give logs 1
  // and -1, hence scale 1, where a plain average would give 1.25.
  const float lw = kb::pmath::log2(screen.x / reference.x), lh = kb::pmath::log2(screen.y / reference.y);
  return kb::pmath::exp2(lw + (lh - lw) * m);
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution)
      .field("portraitReferenceResolution", &Canvas::portraitReferenceResolution)
      .field("screenMatchMode", &Canvas::screenMatchMode)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortOrder", &Canvas::sortOrder);
}

}  // namespace kb
