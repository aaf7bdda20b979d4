/*
 * Plays a level's opening as a chain of routines driven by animation events, the skip button and
 * the level state. StartCutScene() starts the scene, showNextCutSceneText() starts one routine
 * that types a line and another that closes the box later, and EndCutScene() sets the flag that
 * lets a closing routine finish the whole opening. The routines count time through openingTick(),
 * which reads held_; update() refreshes held_ each frame when there is a HUD. handedOver_ tells
 * CutSceneText that its flight may begin.
 */
#include "ui/cutscene/cut_scene_controller.h"

#include "audio/sound_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/translation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "state/game_constants.h"
#include "ui/cutscene/opening_hold.h"
#include "ui/hud/hud.h"

namespace {
// Lets callers pass scene references that were left empty.
void setActive(kb::SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
void playSound(int slot) {
  if (SoundManager* m = SoundManager::Instance()) m->PlaySound(slot);
}
}  // namespace

// The position of a line is its number: showNextCutSceneText() picks it by index, so a line
// inserted in the middle shifts the numbers of those after it. The lines are translated when they
// are typed.
CutSceneController::CutSceneController()
    : cutSceneTexts{
          kb::trLater("Now you back into your city to save your people from King and take revenge!"),
          kb::trLater("These are the castle guards, you should kill them all and reach inside the ring!"),
          kb::trLater("Warning! He is the captain guard, becareful from his sight. \nHint: Use arrow to kill him."),
          kb::trLater(
              "Warning! These are the captain guards, Use bow to kill them. Hint: Stay away from their sights!"),
          kb::trLater("Collects the treasure key and kill all the protecting guards!"),
          kb::trLater("Collects the Royal's treasure and kill all the protecting guards!"),
          kb::trLater("Its time to say - Do or Die! Kill the King and save your brother!"),
          kb::trLater("Takeout all the guards and go inside the Royal area!"),
      } {}

void CutSceneController::describe(kb::TypeBuilder<CutSceneController>& t) {
  t.field("mHUD", &CutSceneController::mHUD)
      .field("cutScenes", &CutSceneController::cutScenes)
      .field("otherControls", &CutSceneController::otherControls)
      .field("cutSceneDialog", &CutSceneController::cutSceneDialog)
      .field("skipBtn", &CutSceneController::skipBtn)
      .field("cutSceneTxt", &CutSceneController::cutSceneTxt)
      .field("isCutSceneSkiped", &CutSceneController::isCutSceneSkiped);
}

kb::Animator* CutSceneController::dialogAnimator() const {
  return cutSceneDialog ? cutSceneDialog->getComponent<kb::Animator>() : nullptr;
}

// started_ is not set back, so it is the object going inactive that ends the playing state.
bool CutSceneController::isPlaying() const { return started_ && object().activeInHierarchy(); }

void CutSceneController::onCreate() {
  // Taken before any dialog closes, since closing sets the size to 0 x 0 and ShowCutSceneDialog()
  // restores it from this copy.
  if (cutSceneDialog)
    if (auto* rect = cutSceneDialog->getComponent<kb::RectTransform>()) dialogSize_ = rect->sizeDelta;
  if (opensLevel()) {
    GameConstants::isLevelOpening = true;
    HideAndShowOtherControls(false);  // the controls come with play
  }
  startRoutine(StartCutScene());
}

void CutSceneController::update() {
  // Without a HUD held_ stays false, so the waits run on through a pause as far as the world's
  // time does.
  if (!opensLevel()) return;
  // The level's end is tested before the hold, so a finished level ends the opening even while it
  // is held.
  const GameState s = GameConstants::currentGameState;
  if (s == GameState::LevelCompleted || s == GameState::LevelFailed) {
    endForLevelEnd();
    return;
  }
  setHeld(openingHeld(world()));
}

void CutSceneController::openingTick(float& left) {
  if (!held_) left -= world().deltaTime();
}

// Acts on a change alone. Run again during a hold, it would remember the already hidden dialog and
// button as their earlier state and not bring them back.
void CutSceneController::setHeld(bool held) {
  if (held == held_) return;
  held_ = held;
  // Before the cut scene starts, its animator is left alone; otherwise the end of a hold during
  // the first 2 s would switch it on early.
  kb::Animator* flight = started_ ? getComponent<kb::Animator>() : nullptr;
  kb::Animator* dialog = dialogAnimator();
  if (held) {
    // A hold during GamePlay is not a panel's, so the music is not started again when it ends.
    heldByPanel_ = GameConstants::currentGameState != GameState::GamePlay;
    // The cut-scene canvas lies above the HUD: out of the way of the panel, and of no use under an ad.
    dialogShownBeforeHold_ = cutSceneDialog && cutSceneDialog->activeSelf();
    skipShownBeforeHold_ = skipBtn && skipBtn->activeSelf();
    dialogAnimatorBeforeHold_ = dialog && dialog->enabled();
    setActive(cutSceneDialog, false);
    setActive(skipBtn, false);
    if (dialog) dialog->setEnabled(false);
    if (flight) flight->setEnabled(false);
    return;
  }
  setActive(cutSceneDialog, dialogShownBeforeHold_);
  setActive(skipBtn, skipShownBeforeHold_);
  // Switched on again if it was running before the hold; a box that had already closed keeps its
  // animator off.
  if (dialog && dialogAnimatorBeforeHold_) dialog->setEnabled(true);
  if (flight && !isCutSceneSkiped) flight->setEnabled(true);
  // The pause played dialog music and its resume gameplay music; the cut scene has its own.
  if (heldByPanel_ && started_ && !isCutSceneSkiped)
    if (SoundManager* m = SoundManager::Instance()) m->PlayMusic(5);
}

// handedOver_ is what CutSceneText::openingPending() waits for, so it is set even when the state
// is not GamePlay and no objective is asked for.
void CutSceneController::handOver() {
  handedOver_ = true;
  if (mHUD && GameConstants::currentGameState == GameState::GamePlay) mHUD->LevelObjective();
  object().setActive(false);  // also ends the closing routines still waiting
}

// Clears isLevelOpening itself, because the flight that normally clears it may not take place, and
// sets handedOver_ so that nothing goes on waiting for this opening.
void CutSceneController::endForLevelEnd() {
  handedOver_ = true;
  GameConstants::isLevelOpening = false;
  setActive(skipBtn, false);
  setActive(cutSceneDialog, false);
  object().setActive(false);  // its camera and every routine of the opening go with it
}

kb::Routine CutSceneController::StartCutScene() {
  // The small limit in place of 0 absorbs rounding: after many frame times are subtracted, a tiny
  // remainder could otherwise cost one more frame.
  for (float left = 2.0f; left > 1e-4f; openingTick(left)) co_await kb::nextFrame();
  const int level = GameConstants::currentLevel;
  // A negative level, one past the end of the list and an empty entry all mean that there is no
  // cut scene.
  kb::SceneObject* scene = level >= 0 && static_cast<std::size_t>(level) < cutScenes.size()
                               ? cutScenes[static_cast<std::size_t>(level)]
                               : nullptr;
  if (scene) {
    started_ = true;
    if (SoundManager* m = SoundManager::Instance()) m->PlayMusic(5);
    setActive(skipBtn, true);
    HideAndShowOtherControls(false);
    scene->setActive(true);
    if (auto* animator = getComponent<kb::Animator>()) {
      animator->setEnabled(true);
      // Level 3 sets "isLevel3", so the animator needs a parameter of that name for each level
      // with a cut scene.
      animator->setBool("isLevel" + std::to_string(level), true);
    }
  } else if (opensLevel()) {
    handOver();
  }
}

void CutSceneController::showNextCutSceneText(int textID) {
  // The number comes from an animation event. A wrong one is logged and leaves the line on screen
  // and its typing as they are.
  if (textID < 0 || static_cast<std::size_t>(textID) >= cutSceneTexts.size()) {
    kb::Log::write("CutSceneController: no dialog line " + std::to_string(textID));  // a clip's fault
    return;
  }
  // A new line takes over the text: the previous line stops typing into it.
  if (typing_.valid()) stopRoutine(typing_);
  // The handle is kept so that the next line can stop this one; two routines typing at once would
  // mix their letters in the same text.
  typing_ = startRoutine(StartTextAnimation(cutSceneTexts[static_cast<std::size_t>(textID)]));
  ShowCutSceneDialog(13.0f);
}

void CutSceneController::ShowCutSceneDialog(float hideDelay) {
  if (kb::Animator* animator = dialogAnimator()) {
    animator->setEnabled(true);
    // Each line opens the box again from the start of its opening animation.
    animator->play(animator->currentState(0).fullName(), 0, 0.0f);
  }
  if (cutSceneDialog) {
    // The previous closing shrank the box to nothing; a new line needs it at full size again.
    if (auto* rect = cutSceneDialog->getComponent<kb::RectTransform>()) rect->sizeDelta = dialogSize_;
    cutSceneDialog->setActive(true);
  }
  startRoutine(HideCutSceneDialog(hideDelay));
}

// Closes the box after `delay`, waits 0.1 s more, and then ends the opening if the cut scene is
// over. The flag is read after the waits, so a timer started by an earlier line can also be the
// one that ends it.
kb::Routine CutSceneController::HideCutSceneDialog(float delay) {
  for (float left = delay; left > 1e-4f; openingTick(left)) co_await kb::nextFrame();
  if (kb::Animator* animator = dialogAnimator()) animator->setEnabled(false);
  setActive(cutSceneDialog, false);
  if (cutSceneDialog)
    if (auto* rect = cutSceneDialog->getComponent<kb::RectTransform>()) rect->sizeDelta = glm::vec2(0.0f);
  for (float left = 0.1f; left > 1e-4f; openingTick(left)) co_await kb::nextFrame();
  setActive(cutSceneDialog, false);
  if (isCutSceneSkiped) {
    if (opensLevel())
      handOver();
    else
      object().setActive(false);
  }
}

void CutSceneController::HideAndShowOtherControls(bool isHiding) {
  for (kb::SceneObject* o : otherControls) setActive(o, isHiding);
}

kb::Routine CutSceneController::StartTextAnimation(std::string str) {
  // Cleared before the wait, so the old line is gone while the box opens during the first second.
  if (cutSceneTxt) cutSceneTxt->text.clear();
  for (float left = 1.0f; left > 1e-4f; openingTick(left)) co_await kb::nextFrame();
  // Typed a character at a time in the player's language; a character may take several bytes.
  const std::string shown = kb::tr(str);
  // `i` counts bytes and `typed` counts characters, so the sound keeps its rhythm in text with
  // accents or other scripts.
  for (std::size_t i = 0, typed = 0; i < shown.size(); ++typed) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character: for the bytes C3 A9, A9 & C0 is 80,
    // so both are added together and the text never ends in half a character.
    std::size_t next = i + 1;
    while (next < shown.size() && (static_cast<unsigned char>(shown[next]) & 0xC0) == 0x80) ++next;
    // Characters 0, 4, 8 and so on sound; at 0.05 s a letter that is about one sound every 0.2 s.
    if (typed % 4 == 0) playSound(16);
    if (cutSceneTxt) cutSceneTxt->text.append(shown, i, next - i);
    i = next;
    for (float left = letterDelay.seconds; left > 1e-4f; openingTick(left)) co_await kb::nextFrame();
  }
}

void CutSceneController::SkipCutScene() {
  playSound(0);
  EndCutScene();
}

// The flag has to be set before the closing routine reads it. With 0.1 s here and 0.1 s inside the
// routine, the hand-over comes about 0.2 s later on the opening's clock.
void CutSceneController::EndCutScene() {
  isCutSceneSkiped = true;
  setActive(skipBtn, false);
  if (kb::Animator* animator = dialogAnimator()) animator->setEnabled(false);
  startRoutine(HideCutSceneDialog(0.1f));
}
