#pragma once
// LevelStock: the ammunition the hero brings into a level. On creation (the level is built after
// the hero is placed) it sets the hero's arrow and shuriken stocks; a negative value keeps what the
// hero's template gives him. Level data puts it on the level's root, for example to send the hero
// into the first level with his sword alone.
#include "engine/core/core.h"

class LevelStock : public kb::Behaviour {
 public:
  int arrows = -1;     // arrows the hero starts the level with; negative keeps his own
  int surrikens = -1;  // shurikens likewise

  static void describe(kb::TypeBuilder<LevelStock>& t);
  void onCreate() override;
};
