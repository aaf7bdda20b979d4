/*
 * Turns finger and mouse drags into two axis values. addDrag gathers tuned movement, publish
 * scales it, adds the gamepad's share and writes the sum to Input, and getAxis reads it back from
 * there, combined with whatever else Input holds for that axis.
 */
#include "engine/ui/touch_pad.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/look_tuning.h"
#include "engine/ui/ui_system.h"

namespace kb {

namespace {
glm::vec2 tuned(const LookSource& s, glm::vec2 v) { return {s.apply(v.x, false), s.apply(v.y, true)}; }
}  // namespace

void TouchPad::addDrag(const PointerEvent& e) {
  const LookTuning& t = LookTuning::current();
  // Movements add up, so several fingers or events count together; sensitivity is applied later,
  // in publish.
  drag_ += tuned(e.touchId == Input::kMouseTouchId ? t.mouse : t.touch, e.delta);
}

void TouchPad::publish() {
  Input* in = world().service<Input>();
  // The pad drag gets the touch tuning but not this widget's sensitivity.
  value_ = drag_ * sensitivity + (in ? tuned(LookTuning::current().touch, in->padDrag()) : glm::vec2(0.0f));
  if (in) {
    in->setVirtualAxis(horizontalAxis, value_.x);
    in->setVirtualAxis(verticalAxis, value_.y);
  }
}

float TouchPad::getAxis(const std::string& name) const {
  // Without an Input service the pad answers from its own value, and 0 for other names.
  if (Input* in = world().service<Input>()) return in->getAxis(name);
  if (name == horizontalAxis) return value_.x;
  if (name == verticalAxis) return value_.y;
  return 0.0f;
}

float TouchPad::horizontal() const { return getAxis(horizontalAxis); }
float TouchPad::vertical() const { return getAxis(verticalAxis); }

void TouchPad::onDisable() {
  if (UiSystem* ui = world().service<UiSystem>()) ui->forget(this);
  fingers_ = 0;
  drag_ = value_ = glm::vec2(0.0f);
  if (Input* in = world().service<Input>()) {
    // Zeros overwrite the last published drag, so a disabled pad does not go on turning the view.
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
