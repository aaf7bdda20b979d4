#pragma once
// UiPainter: turns rectangles in a widget's local units into window-pixel quads of a draw list.
// Texture coordinates are given in the atlas's pixels (top-left origin); buildUiDrawList divides
// them by the atlas size once every widget has been painted, because the font atlas may grow
// while texts are painted.
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_draw_list.h"

namespace kb {

class UiPainter {
 public:
  UiPainter(std::vector<UiQuad>& out, glm::vec2 screen, float scale, const glm::mat3& toCanvas)
      : out_(out), screen_(screen), scale_(scale), toCanvas_(toCanvas) {}

  float scale() const { return scale_; }
  glm::vec2 toPixels(glm::vec2 local) const {
    const glm::vec2 c(toCanvas_ * glm::vec3(local, 1.0f));
    return {c.x * scale_, screen_.y - c.y * scale_};
  }
  // True when local units map to pixels by a uniform canvas scale and a translation only, so that
  // glyphs may be snapped to whole pixels.
  bool axisAligned() const;

  // A local rectangle [lmin, lmax] (y up) sampling the atlas rectangle [uvTopLeft, uvBottomRight].
  void rect(glm::vec2 lmin, glm::vec2 lmax, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, glm::vec4 color,
            UiTexture texture);
  // A quad given directly in window pixels (top-left corner and size).
  void pixelRect(glm::vec2 topLeft, glm::vec2 size, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, glm::vec4 color,
                 UiTexture texture);

 private:
  std::vector<UiQuad>& out_;
  glm::vec2 screen_;
  float scale_;
  glm::mat3 toCanvas_;
};

}  // namespace kb
