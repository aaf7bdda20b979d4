/*
 * Keeps the atlases shared by the process and turns a world into quads for one window size.
 * buildUiDrawList lays out the canvases, lets the graphics of visible nodes paint in layout order,
 * adds the focus ring last and then scales the texture coordinates. That scaling has to follow the
 * painting, because asking for new glyphs can grow the font atlas.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/icon_atlas.h"
#include "engine/ui/ui_focus.h"
#include "engine/ui/ui_font.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_painter.h"

namespace kb {

UiAtlases::UiAtlases() : font_(std::make_unique<UiFont>()), icons_(std::make_unique<IconAtlas>()) {
  white_.width = white_.height = 1;
  white_.rgba = {255, 255, 255, 255};
  white_.version = 1;
}

UiAtlases::~UiAtlases() = default;

UiAtlases& UiAtlases::instance() {
  static UiAtlases atlases;
  return atlases;
}

const UiImage& UiAtlases::font() const { return font_->atlas(); }
const UiImage& UiAtlases::icons() const { return icons_->image(); }
const UiImage& UiAtlases::white() const { return white_; }

// Packs pictures left to right on shelves as high as their tallest picture. After a 100 by 50
// picture, one 1000 wide does not fit beside it (102 + 1000 > 1024) and goes to (0, 52). The data
// must hold width * height * 4 bytes.
glm::vec2 UiAtlases::addPicture(int width, int height, const std::vector<std::uint8_t>& rgba) {
  constexpr int kWidth = 1024, kGap = 2;  // a gap so linear filtering never bleeds between pictures
  if (pictures_.width == 0) pictures_.width = kWidth;
  if (shelfX_ + width > kWidth) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_ + kGap;
    shelfHeight_ = 0;
  }
  const glm::vec2 at(static_cast<float>(shelfX_), static_cast<float>(shelfY_));
  const int rows = shelfY_ + height;
  // The width stays fixed, so growing only appends transparent rows and pictures already placed
  // keep their pixel positions.
  if (rows > pictures_.height) {
    pictures_.height = rows;
    pictures_.rgba.resize(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(rows) * 4u, 0);
  }
  for (int y = 0; y < height; ++y)
    std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(y) * width * 4, static_cast<std::size_t>(width) * 4u,
                pictures_.rgba.begin() + (static_cast<std::ptrdiff_t>(shelfY_ + y) * kWidth + shelfX_) * 4);
  shelfX_ += width + kGap;
  shelfHeight_ = std::max(shelfHeight_, height);
  ++pictures_.version;
  return at;
}

const UiImage& UiAtlases::image(UiTexture t) const {
  switch (t) {
    case UiTexture::Font:
      return font();
    case UiTexture::Icons:
      return icons();
    case UiTexture::Pictures:
      return pictures_;
    case UiTexture::White:
      break;
  }
  return white_;
}

UiDrawList buildUiDrawList(World& world, glm::vec2 screenSize) {
  UiDrawList list;
  list.screenSize = screenSize;
  UiLayout layout;
  layout.build(world, screenSize);
  for (const UiNode& n : layout.nodes()) {
    if (n.alpha <= 0.0f) continue;
    // Remembers where this node's quads begin, so the fade below leaves the quads of earlier nodes
    // alone.
    const std::size_t first = list.quads.size();
    UiPainter painter(list.quads, screenSize, n.scale, n.rect.toCanvas);
    for (const auto& c : n.object->components()) {
      if (c->isDestroyed()) continue;
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) g->paint(painter, n.rect);
    }
    if (n.alpha < 1.0f)
      for (std::size_t i = first; i < list.quads.size(); ++i) list.quads[i].color.a *= n.alpha;
  }
  // The keyboard and gamepad focus ring, on top of everything: a bright frame around the button.
  if (const UiFocus* focus = world.service<UiFocus>())
    if (auto ring = focus->ringRect(layout)) {
      // A window 1440 high doubles the ring to a gap of 10 and a width of 8; below 720 it stays at
      // 5 and 4 pixels.
      const float scale = std::max(1.0f, screenSize.y / 720.0f);
      const float gap = 5.0f * scale, w = 4.0f * scale;
      const glm::vec2 lo = ring->first - glm::vec2(gap), size = ring->second + glm::vec2(2.0f * gap);
      const glm::vec4 color(1.0f, 0.84f, 0.25f, 1.0f);
      // The ring is already in window pixels, hence the scale of 1 and the identity matrix.
      UiPainter painter(list.quads, screenSize, 1.0f, glm::mat3(1.0f));
      for (auto [at, extent] :
           {std::pair{lo, glm::vec2(size.x, w)}, std::pair{lo + glm::vec2(0, size.y - w), glm::vec2(size.x, w)},
            std::pair{lo, glm::vec2(w, size.y)}, std::pair{lo + glm::vec2(size.x - w, 0), glm::vec2(w, size.y)}})
        painter.pixelRect(at, extent, glm::vec2(0.0f), glm::vec2(1.0f), color, UiTexture::White);
    }
  // Texture coordinates were written in atlas pixels; the atlases are final now.
  const UiAtlases& atlases = UiAtlases::instance();
  // A glyph at row 256 is 0.5 down a font atlas 512 high, but 0.25 down once painting has grown it
  // to 1024.
  for (UiQuad& q : list.quads) {
    const UiImage& img = atlases.image(q.texture);
    const glm::vec2 size(static_cast<float>(img.width), static_cast<float>(img.height));
    for (UiVertex& v : q.v) v.uv /= size;
  }
  return list;
}

}  // namespace kb
