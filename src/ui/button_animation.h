#pragma once
// ButtonAnimation: a button spins one full turn about z over 2 s each time it is enabled, at
// normal speed whatever the time scale, and is set upright again at the end.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class ButtonAnimation : public kb::Behaviour {
 public:
  void resetObject();
  void onEnable() override;
  static void describe(kb::TypeBuilder<ButtonAnimation>&) {}
};
