#pragma once
// ArrowAnimations: shows one child at a time, in order and cycling, `delayFactor` seconds (game
// time) each, while enabled; enabling it again restarts at child 0.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

class ArrowAnimations : public kb::Behaviour {
 public:
  float delayFactor = 0.2f;
  int currentIndex = -1;

  void onEnable() override;
  kb::Routine StartAnimation();
  static void describe(kb::TypeBuilder<ArrowAnimations>& t);
};
