#include "engine/ui/ui_draw_list.h"

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/icon_atlas.h"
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

const UiImage& UiAtlases::image(UiTexture t) const {
  switch (t) {
    case UiTexture::Font:
      return font();
    case UiTexture::Icons:
      return icons();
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
    const std::size_t first = list.quads.size();
    UiPainter painter(list.quads, screenSize, n.scale, n.rect.toCanvas);
    for (const auto& c : n.object->components()) {
      if (c->isDestroyed()) continue;
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) g->paint(painter, n.rect);
    }
    if (n.alpha < 1.0f)
      for (std::size_t i = first; i < list.quads.size(); ++i) list.quads[i].color.a *= n.alpha;
  }
  // Texture coordinates were written in atlas pixels; the atlases are final now.
  const UiAtlases& atlases = UiAtlases::instance();
  for (UiQuad& q : list.quads) {
    const UiImage& img = atlases.image(q.texture);
    const glm::vec2 size(static_cast<float>(img.width), static_cast<float>(img.height));
    for (UiVertex& v : q.v) v.uv /= size;
  }
  return list;
}

}  // namespace kb
