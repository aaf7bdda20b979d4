/*
 * Runs the menu scene, switching between the main menu, the level selection and the quit question
 * by their active flags. The start picks the first menu from flags in GameConstants, which outlive
 * the scene, and unlocks the level tiles. After that the button handlers and the back key move
 * between the menus, and BackKeyPressed reads the active flags to decide what to close. Choosing a
 * level leaves through the loading scene.
 */
#include "ui/main_menus.h"

#include <string>

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/services/url_opener.h"
#include "engine/platform/system_pointer.h"
#include "state/game_constants.h"
#include "ui/settings/settings_screen.h"
#include "ui/ui_sounds.h"

void MainMenus::describe(kb::TypeBuilder<MainMenus>& t) {
  t.field("mainMenu", &MainMenus::mainMenu)
      .field("levelSelectionMenu", &MainMenus::levelSelectionMenu)
      .field("rateUsBtn", &MainMenus::rateUsBtn)
      .field("levels", &MainMenus::levels)
      .field("quitConfirmation", &MainMenus::quitConfirmation);
}

void MainMenus::show(kb::SceneObject* o, bool on) {
  if (o) o->setActive(on);
}

void MainMenus::onStart() {
  world().setTimeScale(1.0f);
  // The menus are clicked: a level left through its panels may have hidden the pointer.
  kb::SystemPointer::setVisible(true);
  show(mainMenu, true);
  show(quitConfirmation, false);
  kb::KeyValueStore* store = kb::KeyValueStore::current();
  // The stored progress is read only on the first visit of a run; later visits use the value held
  // in GameConstants.
  if (!GameConstants::isGamePlayVisited) {
    GameConstants::isGamePlayVisited = true;
    const int stored =
        store ? store->getInt("unlockedLevel_ep", GameConstants::unlockedLevel) : GameConstants::unlockedLevel;
    GameConstants::unlockedLevel = stored;
    GameConstants::currentLevel = stored;
    kb::Log::write("CL:" + std::to_string(stored));
    if (store) store->save();
    show(mainMenu, true);
    show(levelSelectionMenu, false);
  } else if (GameConstants::isLevelSelectionMenu) {
    // The request is used up here, so the next visit opens the main menu unless the flag is set
    // again.
    GameConstants::isLevelSelectionMenu = false;
    show(mainMenu, false);
    show(levelSelectionMenu, true);
  } else {
    show(mainMenu, true);
    show(levelSelectionMenu, false);
  }
  if (levels) {
    const int tiles = levels->transform().childCount();
    // The first child of an unlocked tile is hidden. Levels count from 0, so unlockedLevel 2 opens
    // tiles 0, 1 and 2; the second test stops at the last tile when progress is higher than the
    // number of tiles.
    for (int i = 0; i <= GameConstants::unlockedLevel && i < tiles; ++i) {
      kb::Transform* tile = levels->transform().child(i);
      if (tile->childCount() > 0) tile->child(0)->object().setActive(false);
    }
  }
  // The HUD's own RateUs writes the same key, so rating from within a level hides this button too.
  if (store && store->getInt("RateUS", 0) == 1) show(rateUsBtn, false);
  uiPlayMusic(0);
}

void MainMenus::update() {
  const kb::Input* in = world().service<kb::Input>();
  if (in && in->backKeyDown()) BackKeyPressed();
}

void MainMenus::PlayGame() {
  uiPlaySound(0);
  show(levelSelectionMenu, true);
  show(mainMenu, false);
}

void MainMenus::PlayLevel(int selectLevel) {
  uiPlaySound(0);
  // An index outside 0 to unlockedLevel leaves currentLevel as it was, and the load below goes
  // ahead with that level.
  if (selectLevel >= 0 && selectLevel <= GameConstants::unlockedLevel) GameConstants::currentLevel = selectLevel;
  // Must be set before the loading scene starts, because Loading reads currentScene there to learn
  // what to load.
  GameConstants::currentScene = GameConstants::GAMEPLAY_SCREEN;
  world().scenes().loadScene(GameConstants::LOADING_SCREEN);
}

void MainMenus::MoreGames() {
  uiPlaySound(0);
  kb::UrlOpener::open(GameConstants::More_Game_URL);
}

void MainMenus::PrivacyPolicy() {
  uiPlaySound(0);
  kb::UrlOpener::open(GameConstants::Game_PrivacyPolicy_URL);
}

void MainMenus::RateUs() {
  uiPlaySound(0);
  kb::UrlOpener::open(GameConstants::Rate_Us_URL);
  if (kb::KeyValueStore* store = kb::KeyValueStore::current()) {
    store->setInt("RateUS", 1);
    store->save();
  }
  show(rateUsBtn, false);
}

// Takes the same path as the back key, so with the main menu open it asks before quitting.
void MainMenus::ExistGame() {
  uiPlaySound(0);
  BackKeyPressed();
}

void MainMenus::ConfirmQuit() {
  uiPlaySound(0);
  world().quit();
}

void MainMenus::CancelQuit() {
  uiPlaySound(0);
  show(quitConfirmation, false);
}

void MainMenus::BackKeyPressed() {
  if (SettingsScreen::closeOpen(world())) return;  // the settings close first, with their own click
  uiPlaySound(0);
  // Tested before the main menu, which stays active beneath the question; the other way round, a
  // second back press would show the question again instead of closing it.
  if (quitConfirmation && quitConfirmation->activeSelf()) {
    show(quitConfirmation, false);
  } else if (mainMenu && mainMenu->activeSelf()) {
    // A scene without the question quits at once.
    if (quitConfirmation)
      show(quitConfirmation, true);
    else
      world().quit();
  } else if (levelSelectionMenu && levelSelectionMenu->activeSelf()) {
    // Going back from the level selection counts as an interstitial step, as a pass through the
    // loading scene does.
    if (AdsManager* ads = AdsManager::Instance()) ads->showInterstitialAdsInCounter();
    show(mainMenu, true);
    show(levelSelectionMenu, false);
  }
}
