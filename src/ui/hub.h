#pragma once
// HUB: a scene loader for button wiring: loads the scene of a build index.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class HUB : public kb::Behaviour {
 public:
  void LoadScene(int _id);
  static void describe(kb::TypeBuilder<HUB>&) {}
};
