#pragma once
// MainMenus: the main menu scene's controller: the main panel (play, more games, privacy policy,
// rate, exit) and the level-selection panel with one tile per level, tile i being child i of
// `levels` and each tile's child 0 its lock overlay.
//
// On its start it sets the time scale to 1, reads the stored progress once per run (the first
// visit: "unlockedLevel_ep" into unlockedLevel and currentLevel, logged as "CL:<n>", store
// saved), opens the panel the player came back for, unlocks the tiles up to unlockedLevel, hides
// the rate button once the player has rated, and starts the menu music. The back key (once per
// press) and the exit button step back: from level selection to the main panel (one interstitial
// step), from the main panel to the quit confirmation (when the scene has one; else out of the
// game), whose yes quits and whose no (or another back) stays.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class MainMenus : public kb::Behaviour {
 public:
  kb::SceneObject* mainMenu = nullptr;
  kb::SceneObject* levelSelectionMenu = nullptr;
  kb::SceneObject* rateUsBtn = nullptr;
  kb::SceneObject* levels = nullptr;
  kb::SceneObject* quitConfirmation = nullptr;  // the "leave the game?" panel; none: quit at once

  void PlayGame();
  // Starts level `selectLevel` when it is unlocked, else the level held in currentLevel.
  void PlayLevel(int selectLevel);
  void MoreGames();
  void PrivacyPolicy();
  void RateUs();
  void ExistGame();
  void BackKeyPressed();
  void ConfirmQuit();
  void CancelQuit();

  void onStart() override;
  void update() override;

  static void describe(kb::TypeBuilder<MainMenus>& t);

 private:
  static void show(kb::SceneObject* o, bool on);
};
