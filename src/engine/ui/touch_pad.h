#pragma once
// TouchPad: the camera drag area. The drag of the finger that went down on it, per frame, in
// canvas units times `sensitivity`, is its axis value for that frame (horizontal right, vertical
// up); a still finger or none gives 0. Scripted pad drags (Input::addPadDrag) add to it. The
// mouse's drag (touch -1) is tuned by LookTuning's mouse entry, fingers and scripted drags by its
// touch entry. The
// values are written to Input under horizontalAxis and verticalAxis ("Mouse X", "Mouse Y"), and
// the pad's axes read back the combination with the gamepad's right stick.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/pointer_target.h"

namespace kb {

class TouchPad : public Behaviour, public PointerTarget {
 public:
  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";
  float sensitivity = 0.1f;

  float horizontal() const;
  float vertical() const;
  float getAxis(const std::string& name) const;
  bool isHeld() const { return fingers_ > 0; }

  bool acceptsPointer() const override { return isActiveAndEnabled(); }
  void pointerDown(const PointerEvent&) override { ++fingers_; }
  void pointerMove(const PointerEvent& e) override { addDrag(e); }
  void pointerUp(const PointerEvent& e) override {
    addDrag(e);
    if (fingers_ > 0) --fingers_;
  }

  // UiSystem, step 1: forget last frame's drag, then (after the touches) publish this frame's.
  void beginInputFrame() { drag_ = glm::vec2(0.0f); }
  void publish();

  void onDisable() override;
  static void describe(TypeBuilder<TouchPad>& t);

 private:
  // The mouse and the fingers turn the view by the player's own tuning of each (LookTuning).
  void addDrag(const PointerEvent& e);

  int fingers_ = 0;
  glm::vec2 drag_{0.0f};
  glm::vec2 value_{0.0f};
};

}  // namespace kb
