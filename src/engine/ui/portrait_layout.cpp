/*
 * Binds the five rectangle values to the names data uses for them, giving a widget a second
 * rectangle for portrait windows.
 */
#include "engine/ui/portrait_layout.h"

namespace kb {

void PortraitLayout::describe(TypeBuilder<PortraitLayout>& t) {
  t.field("anchorMin", &PortraitLayout::anchorMin)
      .field("anchorMax", &PortraitLayout::anchorMax)
      .field("pivot", &PortraitLayout::pivot)
      .field("anchoredPosition", &PortraitLayout::anchoredPosition)
      .field("sizeDelta", &PortraitLayout::sizeDelta);
}

}  // namespace kb
