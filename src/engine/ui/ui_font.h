#pragma once
// UiFont: the UI's text faces, shaped and rasterised on demand into the font atlas. DejaVu Sans
// (regular and bold) draws Latin, Cyrillic and the rest it covers; Noto Sans CJK draws Japanese.
//
// Glyphs are rendered at the exact pixel size they are drawn at (a text's size times the canvas
// scale, rounded), so text stays crisp at every window size. A pixel size is the height from the
// main face's descender to its ascender. The atlas is white with coverage in alpha; it grows in
// height when full (its version changes), and glyph rectangles are kept in pixels so that growth
// never moves a glyph.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/ui_draw_list.h"

namespace kb {

enum class FontStyle : std::uint8_t { Normal, Bold };

struct GlyphInfo {
  int x = 0, y = 0, w = 0, h = 0;  // rectangle in the atlas, pixels (empty for blanks)
  float xOffset = 0, yOffset = 0;  // top-left of the bitmap from the pen, pixels, y down
  float advance = 0;               // pen advance, pixels
};

struct FontMetrics {
  float ascent = 0, descent = 0, lineHeight = 0;  // pixels; descent is negative
};

// One glyph of shaped text: which face and glyph, where it sits, and the code point it starts at.
struct ShapedGlyph {
  std::uint32_t cluster = 0;  // index of its first code point in the shaped text
  int face = 0;
  std::uint32_t index = 0;                      // glyph in that face; 0 is the face's "missing" box
  float advance = 0, xOffset = 0, yOffset = 0;  // pixels, y up as fonts give it
};

class FontBackend;

class UiFont {
 public:
  UiFont();
  ~UiFont();
  UiFont(const UiFont&) = delete;
  UiFont& operator=(const UiFont&) = delete;

  const UiImage& atlas() const { return atlas_; }
  // The glyphs of a line of text (no line breaks in it), in order.
  std::vector<ShapedGlyph> shape(const std::vector<std::uint32_t>& text, int pixelSize, FontStyle style);
  const GlyphInfo& image(const ShapedGlyph& g, int pixelSize, FontStyle style);
  // One code point's glyph, unshaped.
  const GlyphInfo& glyph(std::uint32_t codepoint, int pixelSize, FontStyle style);
  FontMetrics metrics(int pixelSize, FontStyle style);
  // Whether some face draws the code point.
  bool covers(std::uint32_t codepoint, FontStyle style);

  // A font file: <data dir>/ui/fonts/ first, then the system's folders (fonts-dejavu-core,
  // fonts-noto-cjk). Throws DataError when none has it, unless `optional`, which gives "".
  static std::string findFontFile(const std::string& fileName, bool optional = false);

 private:
  bool place(int w, int h, int& x, int& y);

  std::unique_ptr<FontBackend> backend_;
  UiImage atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  // Keyed by style, face, pixel size and glyph index, packed into 64 bits.
  std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
};

// Decodes UTF-8; invalid bytes give U+FFFD.
std::vector<std::uint32_t> decodeUtf8(const std::string& s);

}  // namespace kb
