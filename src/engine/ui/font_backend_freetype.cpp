// The desktop's fonts: FreeType rasterises, HarfBuzz shapes (kerning, ligatures, marks).
#include <cmath>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "engine/core/data_error.h"
#include "engine/ui/font_backend.h"

namespace kb {

namespace {

// One font file in one style, loaded on first use. A null ft after tried is set means there is no
// usable file.
struct Face {
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  int sizedFor = 0;  // the pixel size the face is set to
  bool tried = false;
};

// Shapes and rasterises through up to four lazily loaded faces, main and fallback in each style.
// Shaping and rendering reach a face through sized(), which sets its pixel size; plain character
// lookups go through face() and need no size.
class FreeTypeBackend final : public FontBackend {
 public:
  FreeTypeBackend() {
    if (FT_Init_FreeType(&library_) != 0) throw DataError("FreeType", "", "the font library did not start");
  }
  ~FreeTypeBackend() override {
    for (auto& style : faces_)
      for (Face& f : style) {
        // The HarfBuzz font holds its own reference to the FreeType face, so both must be
        // released, and before the library goes.
        if (f.hb) hb_font_destroy(f.hb);
        if (f.ft) FT_Done_Face(f.ft);
      }
    FT_Done_FreeType(library_);
  }
  FreeTypeBackend(const FreeTypeBackend&) = delete;
  FreeTypeBackend& operator=(const FreeTypeBackend&) = delete;

  int faceFor(std::uint32_t cp, FontStyle style) override {
    // Glyph index 0 is the missing glyph. The fallback is loaded only once the main face lacks a
    // character.
    if (FT_Get_Char_Index(face(0, style).ft, cp) != 0) return 0;
    Face& cjk = face(1, style);
    return cjk.ft && FT_Get_Char_Index(cjk.ft, cp) != 0 ? 1 : 0;
  }

  bool covers(std::uint32_t cp, FontStyle style) override {
    const int f = faceFor(cp, style);
    // faceFor() answers 0 both for a character in the main face and for one in neither, so the
    // lookup is repeated to tell them apart.
    return FT_Get_Char_Index(face(f, style).ft, cp) != 0;
  }

  std::uint32_t glyphIndex(int f, std::uint32_t cp, FontStyle style) override {
    Face& fc = face(f, style);
    return fc.ft ? FT_Get_Char_Index(fc.ft, cp) : 0;
  }

  void shapeRun(const std::uint32_t* cps, std::size_t n, std::uint32_t firstCluster, int f, int px, FontStyle style,
                std::vector<ShapedGlyph>& out) override {
    Face& fc = sized(f, px, style);
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_codepoints(buf, cps, static_cast<int>(n), 0, static_cast<int>(n));
    // Takes direction and script from the run's own characters; hb_shape needs the direction set.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(fc.hb, buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    for (unsigned i = 0; i < count; ++i) {
      ShapedGlyph g;
      // HarfBuzz counts from 0 within this run: with firstCluster 5, the run's third code point
      // has cluster 7.
      g.cluster = firstCluster + info[i].cluster;
      g.face = f;
      g.index = info[i].codepoint;
      // Positions are in 64ths of a pixel: 640 becomes 10.
      g.advance = static_cast<float>(pos[i].x_advance) / 64.0f;
      g.xOffset = static_cast<float>(pos[i].x_offset) / 64.0f;
      g.yOffset = static_cast<float>(pos[i].y_offset) / 64.0f;
      out.push_back(g);
    }
    hb_buffer_destroy(buf);
  }

  FontBitmap render(int f, std::uint32_t index, int px, FontStyle style) override {
    FontBitmap b;
    Face& fc = sized(f, px, style);
    // A glyph that fails to load or render gives the empty bitmap, with w and h 0.
    if (FT_Load_Glyph(fc.ft, index, FT_LOAD_TARGET_LIGHT) != 0) return b;
    if (FT_Render_Glyph(fc.ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return b;
    const FT_Bitmap& bm = fc.ft->glyph->bitmap;
    b.w = static_cast<int>(bm.width);
    b.h = static_cast<int>(bm.rows);
    b.left = static_cast<float>(fc.ft->glyph->bitmap_left);
    // FreeType measures the top upwards from the baseline, while FontBitmap has y down: 12 pixels
    // above becomes -12.
    b.top = -static_cast<float>(fc.ft->glyph->bitmap_top);
    b.coverage.resize(static_cast<std::size_t>(b.w) * b.h);
    // Copied by row because the source's pitch may exceed its width; coverage is packed to w bytes
    // a row.
    for (int row = 0; row < b.h; ++row)
      for (int col = 0; col < b.w; ++col)
        b.coverage[static_cast<std::size_t>(row) * b.w + col] = bm.buffer[row * bm.pitch + col];
    return b;
  }

  FontMetrics metrics(int px, FontStyle style) override {
    const FT_Face ft = face(0, style).ft;
    // With ascender 1500, descender -500 and px 20 the scale is 0.01, giving 15 above the baseline
    // and -5 below.
    const float scale = static_cast<float>(px) / static_cast<float>(ft->ascender - ft->descender);
    return {ft->ascender * scale, ft->descender * scale,
            static_cast<float>(ft->ascender - ft->descender + lineGap(ft)) * scale};
  }

 private:
  static int lineGap(FT_Face ft) { return std::max(0, ft->height - (ft->ascender - ft->descender)); }

  Face& face(int f, FontStyle style) {
    Face& fc = faces_[static_cast<int>(style)][f];
    if (fc.tried) return fc;
    // Set before loading, so a missing fallback is searched for only once.
    fc.tried = true;
    const bool bold = style == FontStyle::Bold;
    const std::string file =
        f == 0 ? UiFont::findFontFile(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")
               : UiFont::findFontFile(bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc", true);
    if (file.empty()) return fc;  // no CJK font: those characters show the missing box
    // Face 0 of the collection is its Japanese one.
    if (FT_New_Face(library_, file.c_str(), 0, &fc.ft) != 0 || !FT_IS_SCALABLE(fc.ft)) {
      if (fc.ft) FT_Done_Face(fc.ft);
      fc.ft = nullptr;
      if (f == 0) throw DataError(file, "", "not a font FreeType can read");
      return fc;
    }
    fc.hb = hb_ft_font_create_referenced(fc.ft);
    return fc;
  }

  // A pixel size spans the main face's descender to ascender; the fallback gets the same em so
  // both scripts stand as tall beside each other.
  Face& sized(int f, int px, FontStyle style) {
    Face& fc = face(f, style);
    // Without a fallback the main face stands in at the same size. Shaping and rendering both pass
    // through here, so a glyph index made under face 1 is drawn from the same face.
    if (!fc.ft) return face(0, style).sizedFor == px ? face(0, style) : sized(0, px, style);
    if (fc.sizedFor != px) {
      const FT_Face main = face(0, style).ft;
      // With 1000 units per em, a span of 1250 and px 25, the em is 20 pixels, passed on as 1280.
      // At 72 dpi a point equals a pixel.
      const double em = static_cast<double>(px) * main->units_per_EM / (main->ascender - main->descender);
      FT_Set_Char_Size(fc.ft, 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0)), 72, 72);
      // HarfBuzz keeps the scale it read from the face; without this call its advances would stay
      // at the previous size.
      hb_ft_font_changed(fc.hb);
      fc.sizedFor = px;
    }
    return fc;
  }

  FT_Library library_ = nullptr;
  Face faces_[2][2];
};

}  // namespace

std::unique_ptr<FontBackend> makeFontBackend() { return std::make_unique<FreeTypeBackend>(); }

}  // namespace kb
