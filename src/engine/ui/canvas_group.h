#pragma once
// CanvasGroup: fades and mutes a whole subtree of the interface without touching its objects'
// active flags, so the code that shows and hides single widgets keeps its own say. `alpha`
// multiplies the colours of every graphic below (groups nest by multiplying); with
// `blocksRaycasts` off nothing below takes a touch, so the pointer reaches what lies beneath.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;  // 0..1
  bool blocksRaycasts = true;

  static void describe(TypeBuilder<CanvasGroup>& t);
};

}  // namespace kb
