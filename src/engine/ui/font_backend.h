#pragma once
// FontBackend: what UiFont needs from a font library. The desktop's shapes with HarfBuzz and
// rasterises with FreeType, falling back to a CJK face for what DejaVu lacks; the web build's
// (stb_truetype) places code points one by one with kerning, DejaVu only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/ui_font.h"

namespace kb {

struct FontBitmap {
  int w = 0, h = 0;
  float left = 0, top = 0;  // bitmap's top-left from the pen, pixels, y down
  std::vector<std::uint8_t> coverage;
};

class FontBackend {
 public:
  virtual ~FontBackend() = default;
  // The face that draws a code point: 0 the main one, 1 the fallback; 0 too when none has it.
  virtual int faceFor(std::uint32_t codepoint, FontStyle style) = 0;
  virtual bool covers(std::uint32_t codepoint, FontStyle style) = 0;
  // Appends the glyphs of cps[0..n) drawn by one face; clusters count from `firstCluster`.
  virtual void shapeRun(const std::uint32_t* cps, std::size_t n, std::uint32_t firstCluster, int face, int pixelSize,
                        FontStyle style, std::vector<ShapedGlyph>& out) = 0;
  virtual FontBitmap render(int face, std::uint32_t glyphIndex, int pixelSize, FontStyle style) = 0;
  virtual std::uint32_t glyphIndex(int face, std::uint32_t codepoint, FontStyle style) = 0;
  virtual FontMetrics metrics(int pixelSize, FontStyle style) = 0;
};

std::unique_ptr<FontBackend> makeFontBackend();

}  // namespace kb
