#pragma once
// DisableMe: removes its object `time` seconds (game time) after each enabling: destroys it
// (`destroy`) or deactivates it, so that enabling it again starts a new countdown.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

class DisableMe : public kb::Behaviour {
 public:
  bool destroy = true;
  float time = 2.0f;

  void onEnable() override { startRoutine(Disable()); }
  kb::Routine Disable();
  static void describe(kb::TypeBuilder<DisableMe>& t);
};
