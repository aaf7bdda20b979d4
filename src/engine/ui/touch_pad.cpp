/*
 * Adds up finger movement over a frame and publishes it as two axes. Each frame needs
 * beginInputFrame, then the pointer events, then publish; skipping the first would carry old drag
 * into the new frame.
 */
#include "engine/ui/touch_pad.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace kb {

void TouchPad::publish() {
  Input* in = world().service<Input>();
  // Sensitivity scales only the finger's drag: 30 units at 0.1 give 3, and the scripted drag is
  // added unscaled.
  value_ = drag_ * sensitivity + (in ? in->padDrag() : glm::vec2(0.0f));
  if (in) {
    in->setVirtualAxis(horizontalAxis, value_.x);
    in->setVirtualAxis(verticalAxis, value_.y);
  }
}

float TouchPad::getAxis(const std::string& name) const {
  if (Input* in = world().service<Input>()) return in->getAxis(name);
  if (name == horizontalAxis) return value_.x;
  if (name == verticalAxis) return value_.y;
  return 0.0f;
}

float TouchPad::horizontal() const { return getAxis(horizontalAxis); }
float TouchPad::vertical() const { return getAxis(verticalAxis); }

void TouchPad::onDisable() {
  if (UiSystem* ui = world().service<UiSystem>()) ui->forget(this);
  // Clearing the count and both axes stops the last drag from lingering while the pad is disabled.
  fingers_ = 0;
  drag_ = value_ = glm::vec2(0.0f);
  if (Input* in = world().service<Input>()) {
    in->setVirtualAxis(horizontalAxis, 0.0f);
    in->setVirtualAxis(verticalAxis, 0.0f);
  }
}

void TouchPad::describe(TypeBuilder<TouchPad>& t) {
  t.field("horizontalAxis", &TouchPad::horizontalAxis)
      .field("verticalAxis", &TouchPad::verticalAxis)
      .field("sensitivity", &TouchPad::sensitivity);
}

}  // namespace kb
