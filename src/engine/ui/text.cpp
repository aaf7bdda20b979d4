/*
 * Draws a translated string as one textured rectangle per glyph. Each paint asks fit for a layout
 * in window pixels, rebuilt only when its inputs differ from the cached ones, then places the
 * glyphs line by line according to the alignment. One size factor is shared by all texts; changing
 * it changes the requested pixel size, which makes the cached layout stale by itself.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/translation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_painter.h"

namespace kb {

namespace {
float gTextScale = 1.0f;
}  // namespace

float Text::scale() { return gTextScale; }
void Text::setScale(float factor) { gTextScale = std::clamp(factor, 0.5f, 2.0f); }

Text::Fitted Text::fit(UiFont& font, const std::string& shown, int px, float maxWidth, float maxHeight) {
  // Laid out again only when what it depends on changes: painting runs every frame.
  if (!cache_ || cache_->shown != shown || cache_->px != px || cache_->style != fontStyle ||
      cache_->maxWidth != maxWidth || cache_->maxHeight != maxHeight || cache_->wrap != wrap ||
      cache_->lineSpacing != lineSpacing) {
    // A fresh cache replaces the old one instead of being edited in place, because copies of the
    // component may still share the old one.
    auto c = std::make_shared<LayoutCache>();
    c->shown = shown;
    c->px = px;
    c->style = fontStyle;
    c->maxWidth = maxWidth;
    c->maxHeight = maxHeight;
    c->wrap = wrap;
    c->lineSpacing = lineSpacing;
    c->layout = TextLayout::fit(font, shown, px, fontStyle, maxWidth, maxHeight, wrap, lineSpacing, c->fittedPx);
    cache_ = std::move(c);
  }
  // The pointer leads into the cache, so use it before the next fit call, which may replace the
  // layout.
  return {&cache_->layout, cache_->fittedPx};
}

int Text::pixelSize(float canvasScale) const {
  // Font size 28 at canvas scale 1.5 and text scale 1 gives 42 pixels; the result is at least 1.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * canvasScale * gTextScale)));
}

void Text::paint(UiPainter& painter, const UiRect& rect) {
  const glm::vec4 c = drawColor();
  if (text.empty() || c.a <= 0.0f || fontSize <= 0) return;
  UiFont& font = UiAtlases::instance().fonts();
  const float scale = painter.scale();
  const float rectW = (rect.max.x - rect.min.x) * scale;  // pixels
  const float rectH = (rect.max.y - rect.min.y) * scale;
  const Fitted fitted = fit(font, tr(text), pixelSize(scale), rectW, rectH);
  const TextLayout& laid = *fitted.layout;
  // The fitted size may be smaller than the one asked for; metrics and glyph images must use it to
  // agree with the layout.
  const int px = fitted.px;
  const FontMetrics m = font.metrics(px, fontStyle);

  const float lineH = m.lineHeight * lineSpacing;
  const float blockH = laid.height(m, lineSpacing);
  // The anchors are declared in rows of three, so their order matters: MiddleRight is 5, giving
  // vertical 1 and horizontal 2.
  const int a = static_cast<int>(alignment);
  const int vertical = a / 3, horizontal = a % 3;
  // Pixel units below, y down from the rectangle's top-left corner.
  float top = vertical == 0 ? 0.0f : vertical == 1 ? (rectH - blockH) * 0.5f : rectH - blockH;
  const bool snap = painter.axisAligned();
  const glm::vec2 origin = painter.toPixels({rect.min.x, rect.max.y});

  for (std::size_t li = 0; li < laid.lines.size(); ++li) {
    const LaidLine& line = laid.lines[li];
    const float x0 = horizontal == 0 ? 0.0f : horizontal == 1 ? (rectW - line.width) * 0.5f : rectW - line.width;
    const float baseline = top + m.ascent + lineH * static_cast<float>(li);
    for (const LaidGlyph& lg : line.glyphs) {
      const GlyphInfo& g = font.image(lg.glyph, px, fontStyle);
      // Glyphs without an image need no rectangle; the pen positions in the layout already include
      // their advance.
      if (g.w <= 0) continue;
      const glm::vec2 uv0(g.x, g.y), uv1(g.x + g.w, g.y + g.h);
      // Pixels from the corner; shaping offsets are y up.
      const glm::vec2 gtl(x0 + lg.x + lg.glyph.xOffset + g.xOffset, baseline - lg.glyph.yOffset + g.yOffset);
      if (snap) {
        // Rounding to whole pixels and keeping the image's own size maps one atlas pixel to one
        // window pixel.
        painter.pixelRect(glm::round(origin + gtl), glm::vec2(g.w, g.h), uv0, uv1, c, UiTexture::Font);
      } else {
        // Back to local units (y up) so rotation and scale apply.
        const glm::vec2 lmin(rect.min.x + gtl.x / scale, rect.max.y - (gtl.y + g.h) / scale);
        const glm::vec2 lmax(rect.min.x + (gtl.x + g.w) / scale, rect.max.y - gtl.y / scale);
        painter.rect(lmin, lmax, uv0, uv1, c, UiTexture::Font);
      }
    }
  }
}

void Text::describe(TypeBuilder<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("fontStyle", &Text::fontStyle)
      .field("alignment", &Text::alignment)
      .field("lineSpacing", &Text::lineSpacing)
      .field("wrap", &Text::wrap);
}

}  // namespace kb
