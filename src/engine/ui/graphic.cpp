/*
 * Exposes the base colour and raycast flag; the tint stays runtime-only.
 */
#include "engine/ui/graphic.h"

namespace kb {

void Graphic::describe(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace kb
