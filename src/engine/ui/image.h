#pragma once
// Image: a rectangle filled with a colour, or with a sprite of the icons atlas tinted by the
// colour. Simple stretches the sprite over the rectangle (or fits it, keeping its aspect, with
// preserveAspect); Sliced keeps the sprite's corners at their size and stretches the middle
// (buttons, panels); Filled shows the left fillAmount of it (bars).
#include <cstdint>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace kb {

class Image : public Graphic {
 public:
  enum class Type : std::uint8_t { Simple, Sliced, Filled };

  const Sprite* sprite = nullptr;
  Type imageType = Type::Simple;  // "type" is the component key in data
  float fillAmount = 1.0f;
  bool preserveAspect = false;

  void paint(UiPainter& painter, const UiRect& rect) override;
  static void describe(TypeBuilder<Image>& t);
};

}  // namespace kb
