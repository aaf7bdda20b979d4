#pragma once
// UiFont: DejaVu Sans (regular and bold) rasterised on demand into the font atlas.
//
// Glyphs are rendered at the exact pixel size they are drawn at (a text's size times the canvas
// scale, rounded), so text stays crisp at every window size. The atlas is white with coverage in
// alpha; it grows in height when full (its version changes), and glyph rectangles are kept in
// pixels so that growth never moves a glyph.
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

class UiFont {
 public:
  UiFont();
  ~UiFont();
  UiFont(const UiFont&) = delete;
  UiFont& operator=(const UiFont&) = delete;

  const UiImage& atlas() const { return atlas_; }
  const GlyphInfo& glyph(std::uint32_t codepoint, int pixelSize, FontStyle style);
  FontMetrics metrics(int pixelSize, FontStyle style);
  float kerning(std::uint32_t a, std::uint32_t b, int pixelSize, FontStyle style);

  // The font files used: <data dir>/ui/fonts/ first, then the system's fonts-dejavu-core.
  // Throws DataError when neither has the file.
  static std::string findFontFile(const std::string& fileName);

 private:
  struct Face;
  Face& face(FontStyle style);
  bool place(int w, int h, int& x, int& y);

  std::unique_ptr<Face> faces_[2];
  UiImage atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  // Keyed by style, pixel size and code point(s), packed into 64 bits.
  std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
  std::unordered_map<std::uint64_t, float> kerning_;
};

// Decodes UTF-8; invalid bytes give U+FFFD.
std::vector<std::uint32_t> decodeUtf8(const std::string& s);

}  // namespace kb
