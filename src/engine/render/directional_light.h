#pragma once
// DirectionalLight: the sun. It shines along its object's forward axis. The first enabled one in
// the world lights the scene and, with `shadows`, casts shadows within `shadowDistance` metres of
// the point the drawing camera looks at.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class DirectionalLight : public Behaviour {
 public:
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowDistance = 30.0f;  // metres
  float shadowStrength = 0.75f;  // 0: no darkening, 1: shadowed parts get ambient light only

  static void describe(TypeBuilder<DirectionalLight>& t);
};

}  // namespace kb
