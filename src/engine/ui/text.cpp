#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_painter.h"

namespace kb {

namespace {

struct Line {
  std::vector<std::uint32_t> chars;
  float width = 0.0f;  // pixels
};

float advanceOf(UiFont& font, const std::vector<std::uint32_t>& s, std::size_t i, int px, FontStyle st) {
  float a = font.glyph(s[i], px, st).advance;
  if (i + 1 < s.size()) a += font.kerning(s[i], s[i + 1], px, st);
  return a;
}

float widthOf(UiFont& font, const std::vector<std::uint32_t>& s, int px, FontStyle st) {
  float w = 0.0f;
  for (std::size_t i = 0; i < s.size(); ++i) w += advanceOf(font, s, i, px, st);
  return w;
}

// Greedy word wrap at `maxWidth` pixels; a word wider than a line is broken between characters.
std::vector<Line> wrapLines(UiFont& font, const std::vector<std::uint32_t>& text, int px, FontStyle st, float maxWidth,
                            bool wrap) {
  std::vector<Line> lines(1);
  std::vector<std::uint32_t> paragraph;
  auto flushParagraph = [&]() {
    if (!wrap) {
      lines.back().chars = paragraph;
      lines.back().width = widthOf(font, paragraph, px, st);
      return;
    }
    std::size_t i = 0;
    std::vector<std::uint32_t> cur;
    while (i < paragraph.size()) {
      std::size_t j = i;
      while (j < paragraph.size() && paragraph[j] != ' ') ++j;
      std::vector<std::uint32_t> word(paragraph.begin() + static_cast<long>(i),
                                      paragraph.begin() + static_cast<long>(j));
      std::vector<std::uint32_t> trial = cur;
      if (!trial.empty()) trial.push_back(' ');
      trial.insert(trial.end(), word.begin(), word.end());
      if (cur.empty() || widthOf(font, trial, px, st) <= maxWidth) {
        cur = std::move(trial);
      } else {
        lines.back().chars = cur;
        lines.emplace_back();
        cur = word;
      }
      // Break a single word that does not fit on its own line.
      while (widthOf(font, cur, px, st) > maxWidth && cur.size() > 1) {
        std::size_t fit = 1;
        while (fit < cur.size() &&
               widthOf(font, std::vector<std::uint32_t>(cur.begin(), cur.begin() + static_cast<long>(fit + 1)), px,
                       st) <= maxWidth)
          ++fit;
        lines.back().chars.assign(cur.begin(), cur.begin() + static_cast<long>(fit));
        lines.emplace_back();
        cur.erase(cur.begin(), cur.begin() + static_cast<long>(fit));
      }
      i = j < paragraph.size() ? j + 1 : j;
    }
    lines.back().chars = cur;
  };
  for (std::uint32_t c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      flushParagraph();
      paragraph.clear();
      lines.emplace_back();
      continue;
    }
    paragraph.push_back(c == '\t' ? ' ' : c);
  }
  flushParagraph();
  for (Line& l : lines) l.width = widthOf(font, l.chars, px, st);
  return lines;
}

}  // namespace

namespace {
float gTextScale = 1.0f;
}  // namespace

float Text::scale() { return gTextScale; }
void Text::setScale(float factor) { gTextScale = std::clamp(factor, 0.5f, 2.0f); }

void Text::paint(UiPainter& painter, const UiRect& rect) {
  const glm::vec4 c = drawColor();
  if (text.empty() || c.a <= 0.0f || fontSize <= 0) return;
  UiFont& font = UiAtlases::instance().fonts();
  const float scale = painter.scale();
  const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale * gTextScale)));
  const FontMetrics m = font.metrics(px, fontStyle);
  const float rectW = (rect.max.x - rect.min.x) * scale;  // pixels
  const std::vector<Line> lines = wrapLines(font, decodeUtf8(text), px, fontStyle, rectW, wrap);

  const float lineH = m.lineHeight * lineSpacing;
  const float blockH = lineH * static_cast<float>(lines.size() - 1) + (m.ascent - m.descent);
  const int a = static_cast<int>(alignment);
  const int vertical = a / 3, horizontal = a % 3;
  // Pixel units below, y down from the rectangle's top-left corner.
  const float rectH = (rect.max.y - rect.min.y) * scale;
  float top = vertical == 0 ? 0.0f : vertical == 1 ? (rectH - blockH) * 0.5f : rectH - blockH;
  const bool snap = painter.axisAligned();
  const glm::vec2 origin = painter.toPixels({rect.min.x, rect.max.y});

  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float x = horizontal == 0 ? 0.0f : horizontal == 1 ? (rectW - line.width) * 0.5f : rectW - line.width;
    const float baseline = top + m.ascent + lineH * static_cast<float>(li);
    for (std::size_t i = 0; i < line.chars.size(); ++i) {
      const GlyphInfo& g = font.glyph(line.chars[i], px, fontStyle);
      if (g.w > 0) {
        const glm::vec2 uv0(g.x, g.y), uv1(g.x + g.w, g.y + g.h);
        const glm::vec2 gtl(x + g.xOffset, baseline + g.yOffset);  // pixels from the corner
        if (snap) {
          painter.pixelRect(glm::round(origin + gtl), glm::vec2(g.w, g.h), uv0, uv1, c, UiTexture::Font);
        } else {
          // Back to local units (y up) so rotation and scale apply.
          const glm::vec2 lmin(rect.min.x + gtl.x / scale, rect.max.y - (gtl.y + g.h) / scale);
          const glm::vec2 lmax(rect.min.x + (gtl.x + g.w) / scale, rect.max.y - gtl.y / scale);
          painter.rect(lmin, lmax, uv0, uv1, c, UiTexture::Font);
        }
      }
      x += advanceOf(font, line.chars, i, px, fontStyle);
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
