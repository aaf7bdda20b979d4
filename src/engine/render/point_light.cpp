/*
 * Computes flicker purely from the time passed in, keeping no state between calls.
 */
#include "engine/render/point_light.h"

#include <cmath>

namespace kb {

void PointLight::describe(TypeBuilder<PointLight>& t) {
  t.field("color", &PointLight::color)
      .field("intensity", &PointLight::intensity)
      .field("range", &PointLight::range)
      .field("flicker", &PointLight::flicker);
}

float PointLight::intensityAt(double t) const {
  if (flicker <= 0.0f) return intensity;
  // Three incommensurate sines read as an irregular flame.
  double w = std::sin(t * 13.0) * 0.5 + std::sin(t * 7.3 + 1.7) * 0.3 + std::sin(t * 23.1 + 0.4) * 0.2;
  // The weights sum to 1, so w stays within -1 and 1. Flicker 0.4 therefore scales intensity
  // between 0.6 and 1.
  return intensity * (1.0f - flicker * 0.5f * static_cast<float>(1.0 - w));
}

}  // namespace kb
