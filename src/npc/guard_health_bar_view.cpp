/*
 * Creates the bar on the first fighting frame, then switches it only when its active state differs
 * from the fighting state; without a guard or bar it does nothing.
 */
#include "npc/guard_health_bar_view.h"

#include "npc/enemy_ai.h"

void GuardHealthBarView::describe(kb::TypeBuilder<GuardHealthBarView>&) {}

bool GuardHealthBarView::isFighting(const EnemyAI& guard) {
  return !guard.isDied && (guard.isStartTracking || guard.isAlwaysTracking);
}

void GuardHealthBarView::lateUpdate() {
  EnemyAI* guard = getComponent<EnemyAI>();
  if (!guard) return;
  const bool fighting = isFighting(*guard);
  if (fighting) guard->attachHealthBar();
  if (kb::SceneObject* bar = guard->healthBarObject())
    if (bar->activeSelf() != fighting) bar->setActive(fighting);
}
