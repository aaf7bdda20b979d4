#pragma once
// StackLayout: lines up the active children of its object in a column from its rectangle's top
// edge down, each `spacing` canvas units below the one before, centred across. A child that is
// hidden leaves no gap: the ones below close up. The layout pass (UiLayout) drives the children's
// anchors, pivots and positions (the top centre of the stack), so their own values do not count;
// their sizes do.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class RectTransform;
class SceneObject;

class StackLayout : public Component {
 public:
  float spacing = 0.0f;

  // Places the active children of the object; called by the layout pass before it visits them.
  void arrange() const;

  static void describe(TypeBuilder<StackLayout>& t);
};

}  // namespace kb
