// The web build's fonts: stb_truetype, DejaVu only, code points placed one by one with kerning.
#include <fstream>
#include <sstream>
#include <string>

#include <stb_truetype.h>

#include "engine/core/data_error.h"
#include "engine/ui/font_backend.h"

namespace kb {

namespace {

// Each style has a single face, so the face number is 0 throughout and the int parameters that
// carry it are ignored. The font is reached through face(), which loads its file on first use, so
// the first call for a style is the one that can throw DataError.
class StbBackend final : public FontBackend {
 public:
  int faceFor(std::uint32_t, FontStyle) override { return 0; }
  // Glyph 0 is TrueType's missing-glyph shape, so index 0 means not covered.
  bool covers(std::uint32_t cp, FontStyle style) override { return glyphIndex(0, cp, style) != 0; }

  std::uint32_t glyphIndex(int, std::uint32_t cp, FontStyle style) override {
    return static_cast<std::uint32_t>(stbtt_FindGlyphIndex(&face(style).info, static_cast<int>(cp)));
  }

  void shapeRun(const std::uint32_t* cps, std::size_t n, std::uint32_t firstCluster, int, int px, FontStyle style,
                std::vector<ShapedGlyph>& out) override {
    Face& f = face(style);
    // This scale makes the span from ascent to descent px pixels high; px is not the em size.
    const float scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(px));
    for (std::size_t i = 0; i < n; ++i) {
      ShapedGlyph g;
      g.cluster = firstCluster + static_cast<std::uint32_t>(i);
      g.index = glyphIndex(0, cps[i], style);
      int advance = 0, lsb = 0;
      stbtt_GetGlyphHMetrics(&f.info, static_cast<int>(g.index), &advance, &lsb);
      g.advance = static_cast<float>(advance) * scale;
      // Kerning with the next code point is folded into this glyph's advance. The last glyph has
      // no neighbour here, so a pair split between two runs gets no kerning.
      if (i + 1 < n)
        g.advance += static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(cps[i]),
                                                                      static_cast<int>(cps[i + 1]))) *
                     scale;
      out.push_back(g);
    }
  }

  FontBitmap render(int, std::uint32_t index, int px, FontStyle style) override {
    Face& f = face(style);
    const float scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(px));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, static_cast<int>(index), scale, scale, &x0, &y0, &x1, &y1);
    FontBitmap b;
    b.w = x1 - x0;
    b.h = y1 - y0;
    // A glyph without ink, such as the space, has an empty box and yields an empty bitmap.
    if (b.w <= 0 || b.h <= 0) return FontBitmap{};
    // Offsets are from the pen position on the baseline with y down, so top is negative for ink
    // above the baseline.
    b.left = static_cast<float>(x0);
    b.top = static_cast<float>(y0);
    b.coverage.resize(static_cast<std::size_t>(b.w) * b.h);
    stbtt_MakeGlyphBitmap(&f.info, b.coverage.data(), b.w, b.h, b.w, scale, scale, static_cast<int>(index));
    return b;
  }

  FontMetrics metrics(int px, FontStyle style) override {
    Face& f = face(style);
    const float scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(px));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    // descent is negative below the baseline, so subtracting it adds to the line height.
    return {ascent * scale, descent * scale, (ascent - descent + gap) * scale};
  }

 private:
  struct Face {
    std::vector<unsigned char> data;
    // Holds a pointer into data, so data must not change after stbtt_InitFont.
    stbtt_fontinfo info{};
    bool loaded = false;
  };

  Face& face(FontStyle style) {
    Face& f = faces_[static_cast<int>(style)];
    if (f.loaded) return f;
    const std::string path = UiFont::findFontFile(style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    f.data.assign(bytes.begin(), bytes.end());
    // A file that cannot be opened leaves data empty, which is tested first because the offset
    // lookup reads the header bytes. After a throw, loaded is still false, so the next call tries
    // again.
    if (f.data.empty() || !stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0)))
      throw DataError(path, "", "not a TrueType font");
    f.loaded = true;
    return f;
  }

  Face faces_[2];
};

}  // namespace

std::unique_ptr<FontBackend> makeFontBackend() { return std::make_unique<StbBackend>(); }

}  // namespace kb
