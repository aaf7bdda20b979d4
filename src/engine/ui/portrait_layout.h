#pragma once
// PortraitLayout: the rectangle a widget takes in a portrait window (taller than wide), for a
// layout drawn for landscape that would not fit there (two columns side by side become one above
// the other). Its five values are a RectTransform's, used by the layout pass in place of the
// object's own while the window is portrait; the RectTransform itself is left as it is, so a
// landscape window uses it again. Each value not given keeps the RectTransform's default.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class PortraitLayout : public Component {
 public:
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  static bool isPortrait(glm::vec2 screen) { return screen.y > screen.x; }
  static void describe(TypeBuilder<PortraitLayout>& t);
};

}  // namespace kb
