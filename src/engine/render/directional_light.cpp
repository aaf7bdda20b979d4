/*
 * Registers the light's colour, intensity and shadow values by name with the type builder; the
 * class computes nothing from them itself.
 */
#include "engine/render/directional_light.h"

namespace kb {

void DirectionalLight::describe(TypeBuilder<DirectionalLight>& t) {
  t.field("color", &DirectionalLight::color)
      .field("intensity", &DirectionalLight::intensity)
      .field("shadows", &DirectionalLight::shadows)
      .field("shadowDistance", &DirectionalLight::shadowDistance)
      .field("shadowStrength", &DirectionalLight::shadowStrength);
}

}  // namespace kb
