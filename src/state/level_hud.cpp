/*
 * Exposes the HUD's start settings to level data under their member names.
 */
#include "state/level_hud.h"

void LevelHud::describe(kb::TypeBuilder<LevelHud>& t) {
  t.field("hideMapAfter", &LevelHud::hideMapAfter)
      .field("mapButtonLate", &LevelHud::mapButtonLate)
      .field("weaponSwitchButton", &LevelHud::weaponSwitchButton);
}
