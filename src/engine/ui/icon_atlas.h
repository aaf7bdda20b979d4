#pragma once
// IconAtlas: the game's icons, drawn in code into one RGBA atlas (no image files to ship or to
// lose). Shapes are signed-distance functions rasterised with one pixel of anti-aliasing; icons
// are white (an Image tints them with its colour) with a soft dark rim so they read on any
// background. Cells are 128 px with a margin, so linear filtering never bleeds between icons.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/sprite.h"
#include "engine/ui/ui_draw_list.h"

namespace kb {

class IconAtlas {
 public:
  static constexpr int kCell = 128;
  static constexpr int kColumns = 8;
  static constexpr int kRows = 4;

  IconAtlas();
  const UiImage& image() const { return image_; }
  // nullptr when no icon has that name.
  const Sprite* find(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  UiImage image_;
  std::map<std::string, std::unique_ptr<Sprite>> sprites_;
};

}  // namespace kb
