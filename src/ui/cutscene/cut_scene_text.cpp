/*
 * Flies the camera once the objective panel has closed, shows captions on the way, and then gives
 * the controls to the player. update() waits until the HUD is back on its play menu, the state is
 * GamePlay and no CutSceneController is still pending, then starts the animator parameter named
 * for the level or dungeon. showText() puts up the captions, timed by flightTick(), which stops
 * while held_ is set. BackToPlay() ends the opening by clearing GameConstants::isLevelOpening; a
 * level without a flight goes straight to it.
 */
#include "ui/cutscene/cut_scene_text.h"

#include "audio/sound_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/translation.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "state/game_constants.h"
#include "ui/cutscene/cut_scene_controller.h"
#include "ui/cutscene/opening_hold.h"
#include "ui/hud/hud.h"

namespace {
void setActive(kb::SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void CutSceneText::describe(kb::TypeBuilder<CutSceneText>& t) {
  t.field("mHUD", &CutSceneText::mHUD)
      .field("isAnimationStarted", &CutSceneText::isAnimationStarted)
      .field("skipBtn", &CutSceneText::skipBtn);
}

void CutSceneText::onCreate() {
  // An object tagged HUD replaces the reference set in the scene; if none is found, that reference
  // stays.
  if (kb::SceneObject* o = world().findWithTag("HUD")) mHUD = o->getComponent<HUD>();
}

// Dungeon level 2 gives "isDungeon2" and level 2 gives "isLevel2", so the two modes have separate
// flights on one animator.
std::string CutSceneText::flightParameter() {
  return GameConstants::isDungeonModeActivated ? "isDungeon" + std::to_string(GameConstants::currentDungeonLevel)
                                               : "isLevel" + std::to_string(GameConstants::currentLevel);
}

// Controllers without a HUD do not open the level and are passed over; waiting for one would hold
// the flight back, since their closing path does not call handOver().
bool CutSceneText::openingPending() const {
  for (CutSceneController* c : world().findObjectsOfType<CutSceneController>())
    if (c->mHUD && !c->hasHandedOver()) return true;
  return false;
}

void CutSceneText::update() {
  // Once the flight has started, update() does nothing but follow the hold, so the start below
  // runs a single time.
  if (isAnimationStarted) {
    setHeld(openingHeld(world()));
    return;
  }
  if (!mHUD || mHUD->currentMeue != HUD::GP_Menus::GamePlayHUD) return;
  if (GameConstants::currentGameState != GameState::GamePlay) return;
  // A pause and resume before or during the opening leave no panel open either: the flight waits
  // for the opening to have shown the objective.
  if (openingPending()) return;
  // Set before the parameter is looked up, so a level without a flight also counts as started and
  // BackToPlay() is not called again from here.
  isAnimationStarted = true;
  auto* animator = getComponent<kb::Animator>();
  const std::string flight = flightParameter();
  if (!animator || !animator->hasParameter(flight)) {
    BackToPlay();  // the opening showed what the objective names: play begins now
    return;
  }
  animator->setEnabled(true);
  animator->setBool(flight, true);
  if (auto* camera = getComponent<kb::Camera>()) camera->setEnabled(true);
  setActive(skipBtn, true);
  setActive(mHUD->controlsLayer(), false);
}

// held_ starts false, so the first call without a hold changes nothing. Stopping the animator
// freezes the flight, and flightTick() stops the caption with it.
void CutSceneText::setHeld(bool held) {
  if (held == held_) return;
  held_ = held;
  if (auto* animator = getComponent<kb::Animator>()) animator->setEnabled(!held);
  // The skip lies above the HUD's panels: out of the way of the pause panel until play goes on.
  setActive(skipBtn, !held);
}

// The panel is found as the parent of the caption text, and the strip as the parent of the panel,
// so moving the text in the scene's tree changes what is shown and hidden here.
kb::SceneObject* CutSceneText::captionPanel() const {
  return mHUD && mHUD->cutSceneTxt ? mHUD->cutSceneTxt->object().parent() : nullptr;
}

kb::SceneObject* CutSceneText::captionStrip() const {
  kb::SceneObject* panel = captionPanel();
  return panel ? panel->parent() : nullptr;
}

void CutSceneText::showText(int id) {
  // Both levels are switched on: a panel inside an inactive strip stays unseen, and the end of a
  // typed caption switches the panel off while leaving the strip on.
  setActive(captionStrip(), true);
  setActive(captionPanel(), true);
  // Dungeon captions are picked by the event's number and typed out. In a level the number is
  // ignored and the objective's text appears whole.
  if (GameConstants::isDungeonModeActivated) {
    if (id >= 0 && static_cast<std::size_t>(id) < GameConstants::cutSceneDungeonTexts.size())
      startRoutine(StartTextAnimation(GameConstants::cutSceneDungeonTexts[static_cast<std::size_t>(id)]));
    else
      kb::Log::write("CutSceneText: no caption " + std::to_string(id));  // a clip's fault
  } else if (mHUD && mHUD->cutSceneTxt) {
    // A negative level becomes a huge unsigned number, so the one comparison below rejects it as
    // well.
    const auto level = static_cast<std::size_t>(GameConstants::currentLevel);
    if (level < GameConstants::objectiveTexts.size()) mHUD->cutSceneTxt->text = GameConstants::objectiveTexts[level];
  }
}

void CutSceneText::flightTick(float& left) {
  if (!held_) left -= world().deltaTime();
}

// Types by appending to the text, which it clears at the end for the next caption. Ten characters
// take about 1 + 10 x 0.1 + 2.5 = 4.5 s, not counting time spent held.
kb::Routine CutSceneText::StartTextAnimation(std::string str) {
  for (float left = 1.0f; left > 1e-4f; flightTick(left)) co_await kb::nextFrame();
  // Typed a character at a time in the player's language; a character may take several bytes.
  const std::string shown = kb::tr(str);
  for (std::size_t i = 0; i < shown.size();) {
    // Takes in the continuation bytes of a UTF-8 character, so a letter of two or more bytes
    // appears in one step.
    std::size_t next = i + 1;
    while (next < shown.size() && (static_cast<unsigned char>(shown[next]) & 0xC0) == 0x80) ++next;
    if (SoundManager* m = SoundManager::Instance()) m->PlaySound(16);
    if (mHUD && mHUD->cutSceneTxt) mHUD->cutSceneTxt->text.append(shown, i, next - i);
    i = next;
    for (float left = 0.1f; left > 1e-4f; flightTick(left)) co_await kb::nextFrame();
  }
  for (float left = 2.5f; left > 1e-4f; flightTick(left)) co_await kb::nextFrame();
  setActive(captionPanel(), false);
  if (mHUD && mHUD->cutSceneTxt) mHUD->cutSceneTxt->text.clear();
}

void CutSceneText::BackToPlay() {
  GameConstants::isLevelOpening = false;
  if (mHUD) {
    setActive(mHUD->messageStrip(), false);
    // The controls come back if the state is GamePlay; during a pause or after the level's end
    // they stay hidden.
    setActive(mHUD->controlsLayer(), GameConstants::currentGameState == GameState::GamePlay);
    // A level's objective was set whole by showText(), with no typing routine to clear it
    // afterwards.
    if (!GameConstants::isDungeonModeActivated && mHUD->cutSceneTxt) mHUD->cutSceneTxt->text.clear();
  }
  setActive(skipBtn, false);
  object().setActive(false);
  kb::Log::write(GameConstants::isDungeonModeActivated
                     ? "CutSceneCompleted:E1:Dungeon:" + std::to_string(GameConstants::currentDungeonLevel)
                     : "CutSceneCompleted:E1:Lvl:" + std::to_string(GameConstants::currentLevel));
}
