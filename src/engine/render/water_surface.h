#pragma once
// WaterSurface: an animated, translucent water plane of `size` metres centred on its object,
// in the object's xz plane. Waves move with game time; the surface reflects the sky at grazing
// angles and shows `shallowColor` where it looks straight down.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class WaterSurface : public Behaviour {
 public:
  glm::vec2 size{10.0f, 10.0f};
  glm::vec4 color{0.08f, 0.26f, 0.38f, 0.85f};
  glm::vec4 shallowColor{0.20f, 0.48f, 0.52f, 0.6f};
  float waveHeight = 0.06f;  // metres
  float waveLength = 2.5f;   // metres
  float waveSpeed = 1.0f;    // metres per second

  static void describe(TypeBuilder<WaterSurface>& t);
  // Height of the surface above the object's position at world point (x, z), game time `t`.
  float heightAt(float x, float z, double t) const;
};

}  // namespace kb
