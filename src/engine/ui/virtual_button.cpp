/*
 * Counts the fingers on the control and tells Input only when the count leaves zero or returns to
 * it, so a second finger neither repeats the press nor ends it early.
 */
#include "engine/ui/virtual_button.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace kb {

bool VirtualButton::acceptsPointer() const {
  if (!isActiveAndEnabled() || buttonName.empty()) return false;
  const Button* b = object().getComponent<Button>();
  return !b || b->acceptsPointer();
}

void VirtualButton::publish(bool held) {
  if (Input* in = world().service<Input>()) in->setVirtualButton(buttonName, held);
}

void VirtualButton::pointerDown(const PointerEvent&) {
  if (fingers_++ == 0) publish(true);
}

void VirtualButton::pointerUp(const PointerEvent&) {
  // The check for zero ignores an up that comes after onDisable has cleared the count.
  if (fingers_ > 0 && --fingers_ == 0) publish(false);
}

void VirtualButton::onDisable() {
  if (UiSystem* ui = world().service<UiSystem>()) ui->forget(this);
  // Forgotten touches bring no pointerUp, so a button still held must be let go here.
  if (fingers_ > 0) {
    fingers_ = 0;
    publish(false);
  }
}

void VirtualButton::describe(TypeBuilder<VirtualButton>& t) { t.field("buttonName", &VirtualButton::buttonName); }

}  // namespace kb
