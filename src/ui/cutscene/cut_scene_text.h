#pragma once
// CutSceneText: the in-level camera flight, on the scene object tagged "CutSceneCamera".
//
// The object carries the flight's animator (disabled until the flight starts) and the camera it
// moves (disabled likewise, so that it draws only while the flight runs). The first frame of play
// in which the HUD has no panel open, once the level's opening has shown its objective (a pause and
// resume before that also leave no panel open), the flight starts: the animator's bool
// "isLevel<N>" (in a challenge "isDungeon<D>") is set, the animator and the camera are enabled and
// the HUD's controls layer is hidden. A level whose controller has no such parameter has no flight
// (its opening already showed what the objective names) and play begins at once. The flight's
// events show the caption (`showText`) and end it (`BackToPlay`), which hands the level to the
// player; `skipBtn`, shown meanwhile, ends it early through the HUD's SkikCutScene. The flight and
// its caption stand still while a pause or an interstitial covers them. It runs at most once.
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

  // The animator's bool that starts this level's (or challenge's) flight.
  static std::string flightParameter();

 private:
  bool openingPending() const;
  void setHeld(bool held);
  // One frame of the flight's clock, standing still while held (as CutSceneController's).
  void flightTick(float& left);
  bool held_ = false;
  kb::SceneObject* captionPanel() const;
  kb::SceneObject* captionStrip() const;
};
