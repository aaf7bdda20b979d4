#pragma once
// LevelHint: a line of advice that a level's data gives the player with its objective ("Hint: ..."),
// beside the objective text of the game state. It sits on the level's root; the HUD's objective
// panel shows it under the objective.
#include <string>

#include "engine/core/core.h"

class LevelHint : public kb::Behaviour {
 public:
  std::string text;

  static void describe(kb::TypeBuilder<LevelHint>& t);
};
