/*
 * Blends the width and height ratios in log space into one pixels-per-unit scale, and lists the
 * canvas's editable fields.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace kb {

float Canvas::scaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  const float m = std::clamp(match, 0.0f, 1.0f);
  // Logs make doubling and halving cancel: ratios 2 and 0.5 at match 0.5 give logs 1 and -1, so
  // scale 1.
  const float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
  return std::exp2(lw + (lh - lw) * m);
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortOrder", &Canvas::sortOrder);
}

}  // namespace kb
