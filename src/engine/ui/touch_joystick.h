#pragma once
// TouchJoystick: the movement stick. A finger that goes down on its rectangle drags the knob up
// to movementRange canvas units from the centre; the offset gives the axes (horizontalAxis,
// verticalAxis, −1..1, y up), zero inside the dead zone and rescaled past it so that the edge
// still reads 1. The values are written to Input as on-screen-control axes, so getAxis here and
// Input::getAxis both combine them with the keyboard, the gamepad and the script. Without a
// finger the knob shows the combined value.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/pointer_target.h"

namespace kb {

class RectTransform;

class TouchJoystick : public Behaviour, public PointerTarget {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float movementRange = 90.0f;
  float deadZone = 0.15f;
  RectTransform* knob = nullptr;

  // The stick value of a knob offset (canvas units): clamped to the unit circle, dead zone applied.
  static glm::vec2 stickValue(glm::vec2 offset, float range, float deadZone);

  // The named axis as the game reads it: this stick, keys, gamepad and script combined.
  float getAxis(const std::string& name) const;
  glm::vec2 touchValue() const { return value_; }
  bool isHeld() const { return finger_; }

  bool acceptsPointer() const override { return isActiveAndEnabled(); }
  void pointerDown(const PointerEvent& e) override { drag(e); }
  void pointerMove(const PointerEvent& e) override { drag(e); }
  void pointerUp(const PointerEvent&) override { release(); }

  void update() override;
  void onDisable() override;
  static void describe(TypeBuilder<TouchJoystick>& t);

 private:
  void drag(const PointerEvent& e);
  void release();
  void publish();
  bool finger_ = false;
  glm::vec2 value_{0.0f};
};

}  // namespace kb
