/*
 * Starts the in-level camera sequence once play is under way, shows its caption and finally gives
 * the screen back to the player. `update` polls the HUD until the start conditions hold; after
 * that the work is driven from outside through `showText` and `BackToPlay`, which are reached by
 * name. Everything depends on the HUD found in `onCreate`; without one the sequence never starts.
 */
#include "ui/cutscene/cut_scene_text.h"

#include "audio/sound_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "state/game_constants.h"
#include "ui/cutscene/cut_scene_controller.h"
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
  if (kb::SceneObject* o = world().findWithTag("HUD")) mHUD = o->getComponent<HUD>();
}

void CutSceneText::update() {
  if (isAnimationStarted || !mHUD || mHUD->currentMeue != HUD::GP_Menus::GamePlayHUD) return;
  // A pause during the level's opening closes a panel too; the sequence waits for the opening.
  if (auto* opening = world().findObjectOfType<CutSceneController>(); opening && opening->isPlaying()) return;
  // Nothing in this class lowers the flag again, so the steps below run once however often the HUD
  // returns to play.
  isAnimationStarted = true;
  if (auto* animator = getComponent<kb::Animator>()) animator->setEnabled(true);
  if (auto* camera = getComponent<kb::Camera>()) camera->setEnabled(true);
  setActive(skipBtn, true);
  setActive(mHUD->controlsLayer(), false);
}

// Looked up afresh on each call, and null when the HUD, its caption text or the text's parent is
// missing; `setActive` accepts that null.
kb::SceneObject* CutSceneText::captionPanel() const {
  return mHUD && mHUD->cutSceneTxt ? mHUD->cutSceneTxt->object().parent() : nullptr;
}

kb::SceneObject* CutSceneText::captionStrip() const {
  kb::SceneObject* panel = captionPanel();
  return panel ? panel->parent() : nullptr;
}

// In a challenge level `id` picks the caption to type; elsewhere it is ignored and the current
// level picks the text.
void CutSceneText::showText(int id) {
  setActive(captionStrip(), true);
  setActive(captionPanel(), true);
  if (GameConstants::isDungeonModeActivated) {
    if (id >= 0 && static_cast<std::size_t>(id) < GameConstants::cutSceneDungeonTexts.size())
      startRoutine(StartTextAnimation(GameConstants::cutSceneDungeonTexts[static_cast<std::size_t>(id)]));
    else
      kb::Log::write("CutSceneText: no caption " + std::to_string(id));  // a clip's fault
  } else if (mHUD && mHUD->cutSceneTxt) {
    // A negative level wraps to a huge unsigned value in the cast, so the single comparison below
    // rejects both ends of the range and leaves the text as it was.
    const auto level = static_cast<std::size_t>(GameConstants::currentLevel);
    if (level < GameConstants::objectiveTexts.size()) mHUD->cutSceneTxt->text = GameConstants::objectiveTexts[level];
  }
}

// Takes the string by value so that the routine owns its copy across the waits. A caption of 20
// letters occupies 1 + 20 * 0.1 + 2.5 = 5.5 s before its panel is hidden.
kb::Routine CutSceneText::StartTextAnimation(std::string str) {
  co_await kb::wait(1.0f);
  const kb::Wait letter{0.1f};
  for (char c : str) {
    if (SoundManager* m = SoundManager::Instance()) m->PlaySound(16);
    if (mHUD && mHUD->cutSceneTxt) mHUD->cutSceneTxt->text.push_back(c);
    co_await letter;
  }
  co_await kb::wait(2.5f);
  setActive(captionPanel(), false);
  if (mHUD && mHUD->cutSceneTxt) mHUD->cutSceneTxt->text.clear();
}

// Undoes what `update` did to the HUD, then deactivates its own object, which carries the animator
// and the camera.
void CutSceneText::BackToPlay() {
  if (mHUD) {
    setActive(mHUD->messageStrip(), false);
    setActive(mHUD->controlsLayer(), true);
    if (!GameConstants::isDungeonModeActivated && mHUD->cutSceneTxt) mHUD->cutSceneTxt->text.clear();
  }
  setActive(skipBtn, false);
  object().setActive(false);
  kb::Log::write(GameConstants::isDungeonModeActivated
                     ? "CutSceneCompleted:E1:Dungeon:" + std::to_string(GameConstants::currentDungeonLevel)
                     : "CutSceneCompleted:E1:Lvl:" + std::to_string(GameConstants::currentLevel));
}
