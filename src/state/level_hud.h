#pragma once
// LevelHud: how a level's HUD starts play, as the level's data asks: the minimap closing by itself
// some seconds into play, the map button held back for the first seconds, and whether the weapon
// switch button may offer itself when a stock runs out. It sits on the level's root; the HUD reads
// it once, the first frame of play (after the opening and the objective).
#include "engine/core/core.h"

class LevelHud : public kb::Behaviour {
 public:
  float hideMapAfter = -1.0f;      // seconds of play after which the minimap closes; below 0 it stays
  bool mapButtonLate = false;      // the map button is hidden as play begins and shows 4 s later
  bool weaponSwitchButton = true;  // false: the switch button stays hidden when a stock runs out

  static void describe(kb::TypeBuilder<LevelHud>& t);
};
