#pragma once
// Sprite: a named picture in the icons atlas (asset kind "sprite"). Scene data names sprites by
// their name ("heart", "button_round"); Image draws them.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/asset.h"

namespace kb {

class Sprite : public Asset {
 public:
  static constexpr const char* kAssetKind = "sprite";

  glm::vec2 pixelMin{0.0f}, pixelSize{0.0f};  // rectangle in the atlas, pixels
  // 9-slice border in atlas pixels (left, bottom, right, top); zero for icons that only scale.
  glm::vec4 border{0.0f};
  // How many atlas pixels make one reference unit of a sliced image's corners.
  float pixelsPerUnit = 2.0f;
};

}  // namespace kb
