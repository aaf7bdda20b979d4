/*
 * Computes UI rectangles from anchors, pivot and size, and converts the stored layout into canvas
 * corners. The anchored position has no field of its own: it is the x and y of the object's local
 * position.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/transform.h"

namespace kb {

glm::vec2 RectTransform::anchoredPosition() const {
  const glm::vec3& p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(glm::vec2 p) {
  const glm::vec3& old = transform().localPosition();
  // z is carried over, so moving the widget in the plane keeps its depth.
  transform().setLocalPosition({p.x, p.y, old.z});
}

void RectTransform::setSize(glm::vec2 size, glm::vec2 parentSize) {
  // Inverts the size formula in place: stretched over a 200-wide parent, a width of 150 stores
  // -50.
  sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

RectTransform::Placement RectTransform::place(glm::vec2 parentMin, glm::vec2 parentMax, glm::vec2 anchorMin,
                                              glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
                                              glm::vec2 sizeDelta) {
  const glm::vec2 parentSize = parentMax - parentMin;
  const glm::vec2 a0 = parentMin + anchorMin * parentSize;
  const glm::vec2 a1 = parentMin + anchorMax * parentSize;
  const glm::vec2 size = (a1 - a0) + sizeDelta;
  Placement p;
  // min and max are relative to the pivot. With that -50 and pivot 0.5, the pivot lands at 100 and
  // x runs from -75 to 75.
  p.pivotPosition = a0 + (a1 - a0) * pivot + anchoredPosition;
  p.min = -size * pivot;
  p.max = size * (glm::vec2(1.0f) - pivot);
  return p;
}

std::array<glm::vec2, 4> RectTransform::canvasCorners() const {
  const UiRect& r = laidOut_;
  auto map = [&r](glm::vec2 p) { return glm::vec2(r.toCanvas * glm::vec3(p, 1.0f)); };
  // Top-left, top-right, bottom-right, bottom-left, with y up. The result reflects the last stored
  // layout, not later field changes.
  return {map({r.min.x, r.max.y}), map(r.max), map({r.max.x, r.min.y}), map(r.min)};
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
}

}  // namespace kb
