#pragma once
// RenderSettings: the scene's ambient light, distance fog and sky. The first enabled one in the
// world applies; without one the defaults below are used.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class RenderSettings : public Behaviour {
 public:
  glm::vec3 ambientColor{0.36f, 0.40f, 0.48f};
  bool fog = true;
  glm::vec3 fogColor{0.70f, 0.78f, 0.86f};
  float fogStart = 25.0f;  // metres from the camera where fog begins
  float fogEnd = 140.0f;   // metres where it is complete
  glm::vec3 skyTopColor{0.26f, 0.46f, 0.78f};
  glm::vec3 skyHorizonColor{0.70f, 0.80f, 0.90f};
  glm::vec3 skyGroundColor{0.42f, 0.40f, 0.36f};
  bool sun = true;  // draw the sun disc in the direction the light comes from

  static void describe(TypeBuilder<RenderSettings>& t);
};

}  // namespace kb
