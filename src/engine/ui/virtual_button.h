#pragma once
// VirtualButton: an on-screen control that holds the named input button ("Jump", "Punch", ...)
// while a finger is on it, so Input::getButtonDown / getButton see it like a key. A Button on the
// same object that is not interactable switches it off (and gives the looks).
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/pointer_target.h"

namespace kb {

class VirtualButton : public Behaviour, public PointerTarget {
 public:
  std::string buttonName;

  bool isHeld() const { return fingers_ > 0; }

  bool acceptsPointer() const override;
  void pointerDown(const PointerEvent&) override;
  void pointerUp(const PointerEvent&) override;

  void onDisable() override;
  static void describe(TypeBuilder<VirtualButton>& t);

 private:
  void publish(bool held);
  int fingers_ = 0;
};

}  // namespace kb
