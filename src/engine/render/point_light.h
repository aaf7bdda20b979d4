#pragma once
// PointLight: a local light (a torch, a brazier) that fades to nothing at `range` metres. Up to
// four of them, the nearest to the drawing camera, light a frame. `flicker` (0..1) makes the
// intensity waver like a flame; the waver is a function of game time, so captures repeat.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class PointLight : public Behaviour {
 public:
  glm::vec3 color{1.0f, 0.6f, 0.25f};
  float intensity = 1.5f;
  float range = 6.0f;
  float flicker = 0.0f;

  static void describe(TypeBuilder<PointLight>& t);
  // Intensity at game time `t` seconds, flicker included.
  float intensityAt(double t) const;
};

}  // namespace kb
