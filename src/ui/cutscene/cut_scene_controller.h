#pragma once
// CutSceneController: a level's opening cut scene and its dialog box.
//
// Two seconds after the scene starts it either runs the level's cut scene (music slot 5, the skip
// button shown, `otherControls` hidden, the level's cut-scene object shown and the bool parameter
// "isLevel<N>" of its own animator set) or, for a level without one, asks the HUD for the objective
// panel at once. The animation's events type the dialog lines (`showNextCutSceneText`) and end the
// cut scene (`SkipCutScene`), as the skip button does. The objective panel opens from the closing
// routine of the dialog once the cut scene has ended; the controller then deactivates its own
// object, which ends every other closing routine still waiting, so the panel opens once.
//
// The controller with a HUD is the level's opening: from its creation it keeps the level from the
// player (GameConstants::isLevelOpening) until the camera flight after the objective (CutSceneText)
// hands play over. Its clock (the 2 s, the typing, the dialog's timers, the flight of its
// animator) stands still while a pause or an interstitial covers it, with its dialog and skip
// button out of the way; it asks for the objective only from play, and a level that ends during
// it (completed or failed) simply ends it. A controller without a HUD (a level's closing scene)
// only plays its lines.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "glm/vec2.hpp"

namespace kb {
class Animator;
class Text;
}  // namespace kb
class HUD;

class CutSceneController : public kb::Behaviour {
 public:
  HUD* mHUD = nullptr;
  // Per level index, the level's cut-scene object (shown while it runs), or empty for none.
  std::vector<kb::SceneObject*> cutScenes = std::vector<kb::SceneObject*>(10, nullptr);
  std::vector<kb::SceneObject*> otherControls;
  // The dialog box: its own animator opens it; its RectTransform is shrunk to 0 x 0 on closing.
  kb::SceneObject* cutSceneDialog = nullptr;
  kb::SceneObject* skipBtn = nullptr;
  kb::Text* cutSceneTxt = nullptr;
  kb::Wait letterDelay{0.05f};
  bool isCutSceneSkiped = false;
  std::vector<std::string> cutSceneTexts;

  CutSceneController();
  static void describe(kb::TypeBuilder<CutSceneController>& t);

  void onCreate() override;
  void update() override;

  kb::Routine StartCutScene();
  void showNextCutSceneText(int textID);
  void ShowCutSceneDialog(float hideDelay);
  kb::Routine HideCutSceneDialog(float delay);
  // True shows every object of otherControls, false hides them.
  void HideAndShowOtherControls(bool isHiding);
  kb::Routine StartTextAnimation(std::string str);
  void SkipCutScene();
  // The end of a cut scene reached by its own animation: as SkipCutScene, without the button's
  // click, since no button was pressed.
  void EndCutScene();

  // True from the start of the level's cut scene until its objective panel opens.
  bool isPlaying() const;
  // True once the opening has asked for the objective (or the level ended before it could).
  bool hasHandedOver() const { return handedOver_; }

 private:
  kb::Animator* dialogAnimator() const;
  bool opensLevel() const { return mHUD != nullptr; }
  // One frame of the opening's clock, which stands still while the opening is held: takes the
  // frame's time off `left`. The routines wait on it frame by frame
  // (`for (float left = s; left > 1e-4f; openingTick(left)) co_await nextFrame();`) rather than on a
  // routine of their own, whose end would resume them even as their object is switched off.
  void openingTick(float& left);
  void setHeld(bool held);
  // The objective from play (a pause or a level end in between asks for nothing), then off.
  void handOver();
  // The level ended during the opening: the dialog, the skip button and the camera go, no panel.
  void endForLevelEnd();
  bool started_ = false;
  bool handedOver_ = false;
  bool held_ = false;
  bool heldByPanel_ = false;
  bool dialogShownBeforeHold_ = false, skipShownBeforeHold_ = false, dialogAnimatorBeforeHold_ = false;
  kb::RoutineHandle typing_;
  glm::vec2 dialogSize_{0.0f};  // the dialog's size as the scene gives it, restored on each opening
};
