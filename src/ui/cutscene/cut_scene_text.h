#pragma once
// CutSceneText: the in-level camera sequence, on the scene object tagged "CutSceneCamera".
//
// The object carries the sequence's animator (disabled until the sequence starts) and the camera
// it moves (disabled likewise, so that it draws only while the sequence runs). The first frame in
// which the HUD has no panel open (the player has dismissed the objective) and no opening cut scene
// plays (a pause and resume during the opening also leave no panel open) the sequence starts:
// the animator and the camera are enabled and the HUD's controls layer is hidden. Its events show
// the caption (`showText`) and end it (`BackToPlay`); `skipBtn`, shown meanwhile, ends it early
// through the HUD's SkikCutScene. It runs at most once per level.
//
// Captions: the HUD's `cutSceneTxt` sits in the caption panel (its parent), which sits in the
// message strip (its grandparent, HUD child 2 when the panel is a child of the strip; with the
// panel being the strip itself the grandparent is the HUD). In a challenge level the caption
// `GameConstants::cutSceneDungeonTexts[id]` is typed letter by letter; elsewhere the level's
// objective stands in the caption at once.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

class HUD;

class CutSceneText : public kb::Behaviour {
 public:
  HUD* mHUD = nullptr;  // found on the object tagged "HUD" at creation
  bool isAnimationStarted = false;
  // The button shown while the sequence runs; the scene binds it to HUD.SkikCutScene.
  kb::SceneObject* skipBtn = nullptr;

  static void describe(kb::TypeBuilder<CutSceneText>& t);

  void onCreate() override;
  void update() override;

  void showText(int id);
  kb::Routine StartTextAnimation(std::string str);
  void BackToPlay();

 private:
  kb::SceneObject* captionPanel() const;
  kb::SceneObject* captionStrip() const;
};
