#pragma once
// RectTransform: the rectangle of a UI object inside its parent's rectangle.
//
// Canvas units are reference pixels (a 1280×720 layout), x right and y up. The anchors are
// fractions of the parent's rectangle (0,0 its bottom-left, 1,1 its top-right); the pivot is the
// fraction of this rectangle that sits at the anchored position and about which the object's
// rotation (about z) and scale apply. When both anchors coincide, sizeDelta is the size; when
// they differ, the size is the anchors' span plus sizeDelta. The anchored position is the
// object's local position (x, y), so moving the object's transform moves the widget.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

// A laid-out rectangle: its corners in local units (origin at the pivot) and the mapping from
// local units to canvas units.
struct UiRect {
  glm::vec2 min{0.0f}, max{0.0f};
  glm::mat3 toCanvas{1.0f};
  glm::vec2 size() const { return max - min; }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  glm::vec2 anchoredPosition() const;
  void setAnchoredPosition(glm::vec2 p);
  // The rectangle's size as last laid out (or as the anchors alone give it before layout).
  glm::vec2 size() const { return laidOut_.size(); }
  // Sets sizeDelta so that the rectangle has this size in a parent of `parentSize`.
  void setSize(glm::vec2 size, glm::vec2 parentSize = glm::vec2(0.0f));

  // Places a rectangle inside the parent rectangle [parentMin, parentMax] (parent local units).
  // Returns the rectangle in its own local units and the translation of its pivot.
  struct Placement {
    glm::vec2 pivotPosition{0.0f};   // in parent local units
    glm::vec2 min{0.0f}, max{0.0f};  // relative to the pivot
  };
  static Placement place(glm::vec2 parentMin, glm::vec2 parentMax, glm::vec2 anchorMin, glm::vec2 anchorMax,
                         glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta);

  // Set by the layout pass (UiLayout); the four corners TL, TR, BR, BL in canvas units.
  const UiRect& laidOut() const { return laidOut_; }
  void setLaidOut(const UiRect& r) { laidOut_ = r; }
  std::array<glm::vec2, 4> canvasCorners() const;

  static void describe(TypeBuilder<RectTransform>& t);

 private:
  UiRect laidOut_;
};

}  // namespace kb
