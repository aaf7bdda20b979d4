/*
 * Appends quads to the caller's list, either from a local rectangle mapped through the widget's
 * matrix or directly in window pixels. Both keep the corner order TL, TR, BR, BL.
 */
#include "engine/ui/ui_painter.h"

#include <cmath>

namespace kb {

// A half turn also fails, since its diagonal is -1.
bool UiPainter::axisAligned() const {
  constexpr float e = 1e-4f;
  return std::fabs(toCanvas_[0][0] - 1.0f) < e && std::fabs(toCanvas_[1][1] - 1.0f) < e &&
         std::fabs(toCanvas_[0][1]) < e && std::fabs(toCanvas_[1][0]) < e;
}

void UiPainter::rect(glm::vec2 lmin, glm::vec2 lmax, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color, UiTexture texture) {
  // Empty or inverted rectangles add no quad.
  if (lmax.x <= lmin.x || lmax.y <= lmin.y) return;
  UiQuad q;
  // Local y points up, so the top-left corner pairs lmin.x with lmax.y and takes the atlas
  // rectangle's top row, uv0.y.
  q.v[0] = {toPixels({lmin.x, lmax.y}), {uv0.x, uv0.y}};
  q.v[1] = {toPixels(lmax), {uv1.x, uv0.y}};
  q.v[2] = {toPixels({lmax.x, lmin.y}), {uv1.x, uv1.y}};
  q.v[3] = {toPixels(lmin), {uv0.x, uv1.y}};
  q.color = color;
  q.texture = texture;
  out_.push_back(q);
}

void UiPainter::pixelRect(glm::vec2 tl, glm::vec2 size, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color,
                          UiTexture texture) {
  UiQuad q;
  q.v[0] = {tl, {uv0.x, uv0.y}};
  q.v[1] = {{tl.x + size.x, tl.y}, {uv1.x, uv0.y}};
  q.v[2] = {tl + size, {uv1.x, uv1.y}};
  q.v[3] = {{tl.x, tl.y + size.y}, {uv0.x, uv1.y}};
  q.color = color;
  q.texture = texture;
  out_.push_back(q);
}

}  // namespace kb
