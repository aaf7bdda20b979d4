/*
 * Turns code points into positioned glyphs and keeps their bitmaps in one growing atlas. Text goes
 * through decodeUtf8 to shape(), which splits it into runs by font face, and image() then finds a
 * shaped glyph in the cache or renders and packs it. Sizes are clamped to 1..4095 on the way in,
 * so measuring, shaping and rendering agree on the size used.
 */
#include "engine/ui/ui_font.h"

#include <algorithm>
#include <cstring>

#include "engine/core/data_error.h"
#include "engine/core/path_lookup.h"
#include "engine/core/world.h"
#include "engine/ui/font_backend.h"

namespace kb {

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kMaxAtlasHeight = 4096;
constexpr int kPad = 1;  // empty texels around each glyph against filtering bleed

// style: 1 bit, face: 2 bits, pixel size: 12 bits, glyph index: 32 bits.
std::uint64_t key(FontStyle style, int face, int px, std::uint32_t index) {
  // The clamped size fits its 12 bits, so two sizes cannot share a key through the mask.
  return (static_cast<std::uint64_t>(style) << 63) | (static_cast<std::uint64_t>(face & 3) << 61) |
         (static_cast<std::uint64_t>(px & 0xFFF) << 32) | index;
}
}  // namespace

UiFont::UiFont() : backend_(makeFontBackend()) {
  atlas_.width = kAtlasWidth;
  atlas_.height = 512;
  atlas_.rgba.assign(static_cast<std::size_t>(atlas_.width) * atlas_.height * 4, 0);
  // White everywhere; glyph coverage goes into alpha.
  for (std::size_t i = 0; i < atlas_.rgba.size(); i += 4) std::memset(&atlas_.rgba[i], 255, 3);
  atlas_.version = 1;
}

UiFont::~UiFont() = default;

// The data directory of the current world, if there is one, comes before the system font
// directories, so a bundled font wins. A missing optional font gives an empty string, a missing
// required one throws DataError.
std::string UiFont::findFontFile(const std::string& fileName, bool optional) {
  std::vector<std::string> candidates;
  if (World* w = World::currentOrNull()) candidates.push_back(w->assets().dataDir() + "/ui/fonts/" + fileName);
  candidates.push_back("/usr/share/fonts/truetype/dejavu/" + fileName);
  candidates.push_back("/usr/share/fonts/opentype/noto/" + fileName);
  for (const std::string& c : candidates)
    if (lookUpPath(c).isFile()) return c;
  if (optional) return {};
  throw DataError("ui/fonts/" + fileName, "", "font not found (bundle it there or install fonts-dejavu-core)");
}

// Shelf packing that reserves the padding too: a 10 by 12 glyph on an empty atlas lands at (1, 1)
// and takes 12 by 14 texels. x and y are written only on success.
bool UiFont::place(int w, int h, int& x, int& y) {
  if (w + 2 * kPad > atlas_.width) return false;
  if (shelfX_ + w + 2 * kPad > atlas_.width) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  // A loop, because one doubling may not be enough for a tall glyph.
  while (shelfY_ + h + 2 * kPad > atlas_.height) {
    if (atlas_.height * 2 > kMaxAtlasHeight) return false;
    // Grow downwards: existing glyphs keep their pixel rectangles.
    const std::size_t old = atlas_.rgba.size();
    atlas_.height *= 2;
    atlas_.rgba.resize(static_cast<std::size_t>(atlas_.width) * atlas_.height * 4, 0);
    for (std::size_t i = old; i < atlas_.rgba.size(); i += 4) std::memset(&atlas_.rgba[i], 255, 3);
  }
  x = shelfX_ + kPad;
  y = shelfY_ + kPad;
  shelfX_ += w + 2 * kPad;
  shelfH_ = std::max(shelfH_, h + 2 * kPad);
  return true;
}

std::vector<ShapedGlyph> UiFont::shape(const std::vector<std::uint32_t>& text, int pixelSize, FontStyle style) {
  pixelSize = std::clamp(pixelSize, 1, 0xFFF);
  std::vector<ShapedGlyph> out;
  out.reserve(text.size());
  // Runs of code points that one face draws; spaces and punctuation both faces have stay with the
  // run they are in, so a Japanese line keeps one face.
  std::size_t start = 0;
  int runFace = 0;
  // The extra pass at i == text.size() flushes the last run; empty text flushes nothing.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    int face = runFace;
    if (i < text.size()) {
      const std::uint32_t c = text[i];
      const bool neutral = c == ' ' || (c >= '!' && c <= '/') || (c >= ':' && c <= '@');
      // A neutral character joins the run before it. The first character of the text has no such
      // run, so the backend picks its face.
      face = neutral && i > start ? runFace : backend_->faceFor(c, style);
    }
    if (i == text.size() || (face != runFace && i > start)) {
      if (i > start)
        backend_->shapeRun(text.data() + start, i - start, static_cast<std::uint32_t>(start), runFace, pixelSize, style,
                           out);
      start = i;
    }
    // Updated only after the flush above, which still needs the face of the finished run.
    runFace = face;
  }
  return out;
}

const GlyphInfo& UiFont::image(const ShapedGlyph& sg, int pixelSize, FontStyle style) {
  pixelSize = std::clamp(pixelSize, 1, 0xFFF);
  const std::uint64_t k = key(style, sg.face, pixelSize, sg.index);
  if (auto it = glyphs_.find(k); it != glyphs_.end()) return it->second;
  const FontBitmap b = backend_->render(sg.face, sg.index, pixelSize, style);
  GlyphInfo g;
  // The key leaves out the advance, so a cached glyph keeps the one from its first request.
  g.advance = sg.advance;
  int ax = 0, ay = 0;
  // An empty bitmap, or one the full atlas has no room for, skips this block but is still cached
  // below, so it is not rendered again.
  if (b.w > 0 && b.h > 0 && place(b.w, b.h, ax, ay)) {
    // Only the alpha byte (+3) is written, as the colour bytes are white already.
    for (int row = 0; row < b.h; ++row)
      for (int col = 0; col < b.w; ++col)
        atlas_.rgba[(static_cast<std::size_t>(ay + row) * atlas_.width + ax + col) * 4 + 3] =
            b.coverage[static_cast<std::size_t>(row) * b.w + col];
    ++atlas_.version;
    g.x = ax;
    g.y = ay;
    g.w = b.w;
    g.h = b.h;
    g.xOffset = b.left;
    g.yOffset = b.top;
  }
  return glyphs_.emplace(k, g).first->second;
}

const GlyphInfo& UiFont::glyph(std::uint32_t codepoint, int pixelSize, FontStyle style) {
  std::vector<ShapedGlyph> one = shape({codepoint}, pixelSize, style);
  return image(one.empty() ? ShapedGlyph{} : one.front(), pixelSize, style);
}

FontMetrics UiFont::metrics(int pixelSize, FontStyle style) {
  return backend_->metrics(std::clamp(pixelSize, 1, 0xFFF), style);
}

bool UiFont::covers(std::uint32_t codepoint, FontStyle style) { return backend_->covers(codepoint, style); }

// Malformed input does not throw: it yields U+FFFD and decoding resumes at the next byte, so a
// broken lead byte followed by "AB" still gives A and B.
std::vector<std::uint32_t> decodeUtf8(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow; -1 marks a byte that cannot start a sequence,
    // such as a stray continuation byte.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
    // The mask drops the length bits of the lead byte. For C3 A9 it leaves 3, and the loop makes
    // (3 << 6) | 0x29 = 0xE9.
    std::uint32_t cp = extra > 0 ? (c & (0x3F >> extra)) : c;
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace kb
