#pragma once
// GuardHealthBarView: shows a guard's health bar while he fights the hero. The bar appears (full)
// as soon as the guard tracks the hero, so the player sees whom he is fighting and how hurt that
// guard is from the first strike on, and it is hidden while the guard patrols or stands, and once
// he is dead. It sits beside the guard's EnemyAI, which owns the bar and scales its fill on hits.
#include "engine/core/core.h"

class EnemyAI;

class GuardHealthBarView : public kb::Behaviour {
 public:
  static void describe(kb::TypeBuilder<GuardHealthBarView>& t);

  // After the guard's own update, so a guard that noticed the hero this frame shows his bar in it.
  void lateUpdate() override;

  // The guard is chasing or fighting the hero: alive and tracking him.
  static bool isFighting(const EnemyAI& guard);
};
