/*
 * Registers the bar's fields and works out the filled fraction from the stored value or a child's
 * scale.
 */
#include "engine/render/world_bar.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace kb {

void WorldBar::describe(TypeBuilder<WorldBar>& t) {
  t.field("value", &WorldBar::value)
      .field("size", &WorldBar::size)
      .field("offset", &WorldBar::offset)
      .field("fillColor", &WorldBar::fillColor)
      .field("backColor", &WorldBar::backColor)
      .field("valueFromFill", &WorldBar::valueFromFill);
}

float WorldBar::shownValue() const {
  float v = value;
  // Without a child, the stored value still applies; either source is clamped afterwards.
  if (valueFromFill && transform().childCount() > 0) v = transform().child(0)->localScale().z;
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace kb
