/*
 * Binds the ambient, fog and sky members to text names; it sets no values, as the defaults come
 * from the member initialisers in the class.
 */
#include "engine/render/render_settings.h"

namespace kb {

void RenderSettings::describe(TypeBuilder<RenderSettings>& t) {
  t.field("ambientColor", &RenderSettings::ambientColor)
      .field("fog", &RenderSettings::fog)
      .field("fogColor", &RenderSettings::fogColor)
      .field("fogStart", &RenderSettings::fogStart)
      .field("fogEnd", &RenderSettings::fogEnd)
      .field("skyTopColor", &RenderSettings::skyTopColor)
      .field("skyHorizonColor", &RenderSettings::skyHorizonColor)
      .field("skyGroundColor", &RenderSettings::skyGroundColor)
      .field("sun", &RenderSettings::sun);
}

}  // namespace kb
