#pragma once
// TextLayout: a text shaped and broken into lines for a width. Lines break after spaces and,
// in Japanese and Chinese, between characters (not before closing punctuation, small kana and the
// long-vowel mark, nor after opening brackets); a word longer than a line is broken between
// characters as a last resort, and counted.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/ui_font.h"

namespace kb {

struct LaidGlyph {
  ShapedGlyph glyph;
  float x = 0;  // pen position from the line's start, pixels
};

struct LaidLine {
  std::vector<LaidGlyph> glyphs;
  float width = 0;  // pixels, trailing spaces left out
};

struct TextLayout {
  std::vector<LaidLine> lines;
  int missingGlyphs = 0;  // glyphs no face has (drawn as the missing box)
  int brokenWords = 0;    // words cut between characters because no line could hold them

  float width() const;  // of the widest line
  // From the first line's ascender to the last line's descender, pixels.
  float height(const FontMetrics& m, float lineSpacing) const;

  // `maxWidth` in pixels; without `wrap` only "\n" breaks lines.
  static TextLayout make(UiFont& font, const std::string& text, int pixelSize, FontStyle style, float maxWidth,
                         bool wrap);
  // Laid out for a box: at `pixelSize`, or smaller (down to 70%) when a word would be cut or the
  // block would overflow the box, as long words of some languages do. `usedSize` is the size taken.
  static TextLayout fit(UiFont& font, const std::string& text, int pixelSize, FontStyle style, float maxWidth,
                        float maxHeight, bool wrap, float lineSpacing, int& usedSize);
};

// Whether a line may break between code points a and b (CJK rules; spaces are handled apart).
bool mayBreakBetween(std::uint32_t a, std::uint32_t b);

}  // namespace kb
