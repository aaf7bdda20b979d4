/*
 * Stacks the active children by overwriting their anchors, pivots and positions; their heights are
 * only read.
 */
#include "engine/ui/stack_layout.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace kb {

void StackLayout::describe(TypeBuilder<StackLayout>& t) { t.field("spacing", &StackLayout::spacing); }

void StackLayout::arrange() const {
  float down = 0.0f;
  for (Transform* child : object().transform().children()) {
    SceneObject& o = child->object();
    RectTransform* rt = o.getComponent<RectTransform>();
    if (!rt || !o.activeSelf() || o.isDestroyed()) continue;
    rt->anchorMin = rt->anchorMax = glm::vec2(0.5f, 1.0f);
    rt->pivot = glm::vec2(0.5f, 1.0f);
    rt->setAnchoredPosition(glm::vec2(0.0f, -down));
    // Heights 40 and 60 with spacing 10 put successive tops at 0, -50 and -120.
    down += rt->sizeDelta.y + spacing;
  }
}

}  // namespace kb
