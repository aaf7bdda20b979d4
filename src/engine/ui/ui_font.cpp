#include "engine/ui/ui_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <stb_truetype.h>

#include "engine/core/data_error.h"
#include "engine/core/path_lookup.h"
#include "engine/core/world.h"

namespace kb {

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kMaxAtlasHeight = 4096;
constexpr int kPad = 1;  // empty texels around each glyph against filtering bleed

// style: 1 bit, pixel size: 12 bits, code points: 21 bits each (the Unicode range).
std::uint64_t key(FontStyle style, int px, std::uint32_t a, std::uint32_t b = 0) {
  return (static_cast<std::uint64_t>(style) << 63) | (static_cast<std::uint64_t>(px & 0xFFF) << 42) |
         (static_cast<std::uint64_t>(a & 0x1FFFFF) << 21) | (b & 0x1FFFFF);
}
}  // namespace

struct UiFont::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

UiFont::UiFont() {
  atlas_.width = kAtlasWidth;
  atlas_.height = 512;
  atlas_.rgba.assign(static_cast<std::size_t>(atlas_.width) * atlas_.height * 4, 0);
  // White everywhere; glyph coverage goes into alpha.
  for (std::size_t i = 0; i < atlas_.rgba.size(); i += 4) std::memset(&atlas_.rgba[i], 255, 3);
  atlas_.version = 1;
}

UiFont::~UiFont() = default;

std::string UiFont::findFontFile(const std::string& fileName) {
  std::vector<std::string> candidates;
  if (World* w = World::currentOrNull()) candidates.push_back(w->assets().dataDir() + "/ui/fonts/" + fileName);
  candidates.push_back("/usr/share/fonts/truetype/dejavu/" + fileName);
  for (const std::string& c : candidates)
    if (lookUpPath(c).isFile()) return c;
  throw DataError("ui/fonts/" + fileName, "", "font not found (bundle it there or install fonts-dejavu-core)");
}

UiFont::Face& UiFont::face(FontStyle style) {
  auto& f = faces_[static_cast<int>(style)];
  if (f) return *f;
  const std::string path = findFontFile(style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  auto loaded = std::make_unique<Face>();
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  const std::string bytes = ss.str();
  loaded->data.assign(bytes.begin(), bytes.end());
  if (loaded->data.empty() ||
      !stbtt_InitFont(&loaded->info, loaded->data.data(), stbtt_GetFontOffsetForIndex(loaded->data.data(), 0)))
    throw DataError(path, "", "not a TrueType font");
  f = std::move(loaded);
  return *f;
}

bool UiFont::place(int w, int h, int& x, int& y) {
  if (w + 2 * kPad > atlas_.width) return false;
  if (shelfX_ + w + 2 * kPad > atlas_.width) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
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

const GlyphInfo& UiFont::glyph(std::uint32_t codepoint, int pixelSize, FontStyle style) {
  pixelSize = std::clamp(pixelSize, 1, 0xFFF);
  const std::uint64_t k = key(style, pixelSize, codepoint);
  if (auto it = glyphs_.find(k); it != glyphs_.end()) return it->second;
  Face& f = face(style);
  const float scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(pixelSize));
  int index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint));
  if (index == 0 && codepoint != '?') index = stbtt_FindGlyphIndex(&f.info, 0xFFFD);
  GlyphInfo g;
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&f.info, index, &advance, &lsb);
  g.advance = advance * scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&f.info, index, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0) {
    int ax = 0, ay = 0;
    if (place(w, h, ax, ay)) {
      std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
      stbtt_MakeGlyphBitmap(&f.info, bitmap.data(), w, h, w, scale, scale, index);
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
          atlas_.rgba[(static_cast<std::size_t>(ay + row) * atlas_.width + ax + col) * 4 + 3] =
              bitmap[static_cast<std::size_t>(row) * w + col];
      ++atlas_.version;
      g.x = ax;
      g.y = ay;
      g.w = w;
      g.h = h;
      g.xOffset = static_cast<float>(x0);
      g.yOffset = static_cast<float>(y0);
    }
  }
  return glyphs_.emplace(k, g).first->second;
}

FontMetrics UiFont::metrics(int pixelSize, FontStyle style) {
  Face& f = face(style);
  const float scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
  return {ascent * scale, descent * scale, (ascent - descent + gap) * scale};
}

float UiFont::kerning(std::uint32_t a, std::uint32_t b, int pixelSize, FontStyle style) {
  pixelSize = std::clamp(pixelSize, 1, 0xFFF);
  const std::uint64_t k = key(style, pixelSize, a, b);
  if (auto it = kerning_.find(k); it != kerning_.end()) return it->second;
  Face& f = face(style);
  const float scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(pixelSize));
  const float v = stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b)) * scale;
  kerning_.emplace(k, v);
  return v;
}

std::vector<std::uint32_t> decodeUtf8(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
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
