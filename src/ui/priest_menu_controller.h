#pragma once
// PriestMenuController: the main menu's priest. Each frame he walks towards `target` at `speed`
// units per second (never past it); within 1.25 units the menu background switches to its second
// variant (children 0 and 1 of the main menu's child 8); within 1 unit he stops, cross-fades from
// "walking" to "dua" and, 3 s and 5 s later, switches on the two blessing effects `animations`.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

namespace kb {
class ClipPlayer;
}
class MainMenus;

class PriestMenuController : public kb::Behaviour {
 public:
  kb::SceneObject* target = nullptr;
  float speed = 1.0f;
  MainMenus* mMainMenu = nullptr;
  std::vector<kb::SceneObject*> animations;
  kb::ClipPlayer* mAnimat = nullptr;
  bool isStopWalking = false;
  bool isBGVisible = false;

  void onCreate() override;
  void update() override;
  kb::Routine StartDuaAnimations();

  static void describe(kb::TypeBuilder<PriestMenuController>& t);

 private:
  void switchBackground();
};
