#pragma once
// Rotator: turns its object steadily about its own axes (pick-ups that spin, a swinging blade
// in a display, a weather vane). Game time: it stops when the game is paused.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class Rotator : public Behaviour {
 public:
  glm::vec3 degreesPerSecond{0.0f, 90.0f, 0.0f};  // Euler rates about the object's own x, y, z

  static void describe(TypeBuilder<Rotator>& t);
  void update() override;
};

}  // namespace kb
