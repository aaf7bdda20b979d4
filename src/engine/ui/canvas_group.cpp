/*
 * Registers alpha and blocksRaycasts by name with the type's builder.
 */
#include "engine/ui/canvas_group.h"

namespace kb {

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha).field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace kb
