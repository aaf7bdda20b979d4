#pragma once
// PointerTarget: a widget that takes fingers (and the mouse, touch id −1). UiSystem delivers a
// touch that began on the widget to it until the touch ends, even when the finger leaves the
// rectangle; `inside` tells whether the finger is over the rectangle now. A widget that goes
// inactive loses its touches: its onDisable calls UiSystem::forget and releases what it holds.
#include <glm/glm.hpp>

namespace kb {

struct PointerEvent {
  int touchId = 0;
  glm::vec2 screen{0.0f};  // window pixels, origin top-left
  glm::vec2 local{0.0f};   // the widget's local units (origin at its pivot, y up)
  glm::vec2 delta{0.0f};   // movement since the last frame, canvas units (y up)
  bool inside = false;
};

class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  // False while the widget ignores input (not interactable, disabled); the touch is still
  // consumed, so it does not reach widgets below.
  virtual bool acceptsPointer() const = 0;
  virtual void pointerDown(const PointerEvent&) {}
  virtual void pointerMove(const PointerEvent&) {}
  virtual void pointerUp(const PointerEvent&) {}
};

}  // namespace kb
