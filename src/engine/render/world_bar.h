#pragma once
// WorldBar: a bar drawn in the world above its object and always facing the camera (health bars
// over characters). `value` runs from 0 (empty) to 1 (full).
//
// With `valueFromFill`, the value follows the local z scale of the object's first child (the
// "fill"), so game code may scale that child instead of setting the value; the child's x and y
// scale are ignored.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class WorldBar : public Behaviour {
 public:
  float value = 1.0f;
  glm::vec2 size{0.9f, 0.1f};          // metres
  glm::vec3 offset{0.0f, 2.2f, 0.0f};  // from the object's position, in world axes
  glm::vec4 fillColor{0.85f, 0.12f, 0.1f, 1.0f};
  glm::vec4 backColor{0.08f, 0.08f, 0.08f, 0.75f};
  bool valueFromFill = false;

  static void describe(TypeBuilder<WorldBar>& t);

  // The value drawn this frame, clamped to [0, 1].
  float shownValue() const;
};

}  // namespace kb
