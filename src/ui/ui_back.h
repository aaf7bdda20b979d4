#pragma once
// UI_Back: a scene loader for button wiring: loads the scene of build index 0.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class UI_Back : public kb::Behaviour {
 public:
  void LoadHUB();
  static void describe(kb::TypeBuilder<UI_Back>&) {}
};
