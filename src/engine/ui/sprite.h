#pragma once
// Sprite: a named picture in one of the UI atlases (asset kind "sprite"). Scene data names sprites
// by their name: an icon drawn in code ("heart", "button_round"), else a picture file of the data
// folder ("levels/level0" is pictures/levels/level0.png). Image draws them.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/asset.h"
#include "engine/ui/ui_draw_list.h"

namespace kb {

class Sprite : public Asset {
 public:
  static constexpr const char* kAssetKind = "sprite";

  UiTexture atlas = UiTexture::Icons;
  glm::vec2 pixelMin{0.0f}, pixelSize{0.0f};  // rectangle in the atlas, pixels
  // 9-slice border in atlas pixels (left, bottom, right, top); zero for icons that only scale.
  glm::vec4 border{0.0f};
  // How many atlas pixels make one reference unit of a sliced image's corners.
  float pixelsPerUnit = 2.0f;
};

}  // namespace kb
