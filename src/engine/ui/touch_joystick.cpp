/*
 * Turns a finger's offset from the rectangle's centre into two axis values and publishes them to
 * Input. While a finger is held, drag places the knob; otherwise update places it from the
 * combined axes, which also returns it to the centre after a release.
 */
#include "engine/ui/touch_joystick.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace kb {

glm::vec2 TouchJoystick::stickValue(glm::vec2 offset, float range, float deadZone) {
  if (range <= 0.0f) return glm::vec2(0.0f);
  glm::vec2 v = offset / range;
  float len = glm::length(v);
  if (len > 1.0f) {
    v /= len;
    len = 1.0f;
  }
  // The 0.99 cap keeps 1 - dz above zero.
  const float dz = std::clamp(deadZone, 0.0f, 0.99f);
  if (len <= dz) return glm::vec2(0.0f);
  // Offset 45 with range 90 and dead zone 0.15 has length 0.5 and reads (0.5 - 0.15) / 0.85, about
  // 0.41.
  return v / len * ((len - dz) / (1.0f - dz));
}

float TouchJoystick::getAxis(const std::string& name) const {
  if (Input* in = world().service<Input>()) return in->getAxis(name);
  if (name == horizontalAxis) return value_.x;
  if (name == verticalAxis) return value_.y;
  return 0.0f;
}

void TouchJoystick::drag(const PointerEvent& e) {
  const RectTransform* r = object().getComponent<RectTransform>();
  const glm::vec2 centre = r ? (r->laidOut().min + r->laidOut().max) * 0.5f : glm::vec2(0.0f);
  glm::vec2 offset = e.local - centre;
  finger_ = true;
  value_ = stickValue(offset, movementRange, deadZone);
  // Limits only the knob's travel; stickValue has already clamped the value itself.
  if (glm::length(offset) > movementRange) offset *= movementRange / glm::length(offset);
  if (knob) knob->setAnchoredPosition(offset);
  publish();
}

void TouchJoystick::release() {
  // Without a finger nothing is published, so disabling an idle stick leaves the axes alone.
  if (!finger_) return;
  finger_ = false;
  value_ = glm::vec2(0.0f);
  publish();
}

void TouchJoystick::onDisable() {
  if (UiSystem* ui = world().service<UiSystem>()) ui->forget(this);
  release();
}

void TouchJoystick::publish() {
  if (Input* in = world().service<Input>()) {
    in->setVirtualAxis(horizontalAxis, value_.x);
    in->setVirtualAxis(verticalAxis, value_.y);
  }
}

void TouchJoystick::update() {
  if (finger_ || !knob) return;
  knob->setAnchoredPosition(glm::vec2(getAxis(horizontalAxis), getAxis(verticalAxis)) * movementRange);
}

void TouchJoystick::describe(TypeBuilder<TouchJoystick>& t) {
  t.field("horizontalAxis", &TouchJoystick::horizontalAxis)
      .field("verticalAxis", &TouchJoystick::verticalAxis)
      .field("movementRange", &TouchJoystick::movementRange)
      .field("deadZone", &TouchJoystick::deadZone)
      .field("knob", &TouchJoystick::knob);
}

}  // namespace kb
