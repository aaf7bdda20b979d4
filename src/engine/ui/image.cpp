/*
 * Turns an image's settings into textured rectangles for the painter. The tinted colour is worked
 * out first and an invisible image stops there; without a sprite a plain rectangle is drawn,
 * otherwise the image type decides how the sprite's atlas rectangle maps onto the widget: one quad
 * for Simple and Filled, nine for Sliced.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_painter.h"

namespace kb {

void Image::paint(UiPainter& painter, const UiRect& rect) {
  const glm::vec4 c = drawColor();
  if (c.a <= 0.0f) return;
  glm::vec2 lo = rect.min, hi = rect.max;
  if (!sprite) {
    // Without a sprite only Filled differs; Simple and Sliced both paint the full rectangle.
    if (imageType == Type::Filled) hi.x = lo.x + (hi.x - lo.x) * std::clamp(fillAmount, 0.0f, 1.0f);
    painter.rect(lo, hi, {0, 0}, {1, 1}, c, UiTexture::White);
    return;
  }
  // Sprite texture coordinates are passed in atlas pixels.
  const glm::vec2 uv0 = sprite->pixelMin, uv1 = sprite->pixelMin + sprite->pixelSize;
  switch (imageType) {
    case Type::Simple: {
      if (preserveAspect && sprite->pixelSize.y > 0.0f) {
        const float aspect = sprite->pixelSize.x / sprite->pixelSize.y;
        glm::vec2 size = hi - lo;
        // The tighter side sets the size: a square sprite in a 200 by 100 rectangle becomes 100 by
        // 100, and lo moves 50 to the right to centre it.
        glm::vec2 fit =
            size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
        lo += (size - fit) * 0.5f;
        hi = lo + fit;
      }
      painter.rect(lo, hi, uv0, uv1, c, sprite->atlas);
      break;
    }
    case Type::Filled: {
      const float f = std::clamp(fillAmount, 0.0f, 1.0f);
      hi.x = lo.x + (hi.x - lo.x) * f;
      // The texture is cut by the same fraction as the rectangle, so the bar is uncovered rather
      // than squeezed.
      painter.rect(lo, hi, uv0, {uv0.x + (uv1.x - uv0.x) * f, uv1.y}, c, sprite->atlas);
      break;
    }
    case Type::Sliced: {
      // Border in atlas pixels (left, bottom, right, top) → local units, shrunk when the
      // rectangle is smaller than two corners.
      const glm::vec4 b = sprite->border;
      glm::vec4 lb = b / std::max(sprite->pixelsPerUnit, 1e-3f);
      const glm::vec2 size = hi - lo;
      // A 46-pixel border at 2 pixels per unit is 23 units a side. In a rectangle 30 wide, 46
      // exceeds 30, so each side shrinks to 15 and the middle column has no width.
      const float kx = lb.x + lb.z > size.x ? size.x / (lb.x + lb.z) : 1.0f;
      const float ky = lb.y + lb.w > size.y ? size.y / (lb.y + lb.w) : 1.0f;
      lb.x *= kx;
      lb.z *= kx;
      lb.y *= ky;
      lb.w *= ky;
      const float xs[4] = {lo.x, lo.x + lb.x, hi.x - lb.z, hi.x};
      const float ys[4] = {lo.y, lo.y + lb.y, hi.y - lb.w, hi.y};  // bottom to top
      const float us[4] = {uv0.x, uv0.x + b.x, uv1.x - b.z, uv1.x};
      // Atlas rows run downwards while the widget's y runs up, hence the reversed order.
      const float vs[4] = {uv1.y, uv1.y - b.y, uv0.y + b.w, uv0.y};  // atlas rows, bottom to top
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
          painter.rect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, c,
                       sprite->atlas);
      break;
    }
  }
}

void Image::describe(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("imageType", &Image::imageType)
      .field("fillAmount", &Image::fillAmount)
      .field("preserveAspect", &Image::preserveAspect);
}

}  // namespace kb
