// HUD: lifecycle, the per-frame check, panels, the level-end sequence and leaving the level.
#include "ui/hud/hud.h"
#include "engine/core/translation.h"

#include "engine/core/actions.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/system_pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "hero/hero_ctrl.h"
#include "state/game_constants.h"
#include "ui/hud/hud_services.h"
#include "ui/settings/settings_screen.h"

using kb::SceneObject;

namespace {
// A missing parent or child gives nullptr, which the next lookup and setActive both accept, so a
// scene without some layer or panel skips that step instead of crashing.
SceneObject* childAt(const SceneObject* o, int i) {
  if (!o) return nullptr;
  kb::Transform* t = o->transform().child(i);
  return t ? &t->object() : nullptr;
}
void setActive(SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

SceneObject* HUD::controlsLayer() const { return childAt(&object(), 0); }
SceneObject* HUD::panelLayer() const { return childAt(&object(), 1); }
SceneObject* HUD::messageStrip() const { return childAt(&object(), 2); }
// GamePlayHUD is -1 and means that no panel is open, so it yields nullptr rather than a child.
SceneObject* HUD::panel(GP_Menus m) const {
  return static_cast<int>(m) < 0 ? nullptr : childAt(panelLayer(), static_cast<int>(m));
}
// Asks for visibility in the hierarchy: a panel left active under a hidden panel layer does not
// count as showing.
bool HUD::panelShowing(GP_Menus m) const {
  SceneObject* p = panel(m);
  return p && p->activeInHierarchy();
}
void HUD::showPanel(GP_Menus m, bool on) { setActive(panel(m), on); }

void HUD::show(kb::Button* b, bool on) {
  if (b) b->object().setActive(on);
}

void HUD::setHeroKinematic(bool on) {
  if (!ninja) return;
  if (auto* rb = ninja->getComponent<kb::RigidBody>()) rb->setKinematic(on);
}

void HUD::onCreate() {
  GameConstants::currentGameState = GameState::GamePlay;
  GameConstants::isShieldVisible = false;
  // A level can be left while its end sequence still runs at half speed, so full speed is set
  // again for each new level.
  world().setTimeScale(1.0f);
  currentMeue = GP_Menus::LevelObjective;
  isLevelFailed = false;
  isLevelCompleted = false;
  GameConstants::EnemyDiedByArrowCounter = 0;
  GameConstants::EnemyDiedCounter = 0;
  GameConstants::EnemyDiedBySurrikenCounter = 0;
}

// Input comes first, so a pause made here is already in currentGameState when the panel checks
// below read it. Back and Pause exclude each other within a frame, and the focus test reads the
// state after them, so a frame in which Back has just paused does not pause twice.
void HUD::lateUpdate() {
  if (auto* input = world().service<kb::Input>()) {
    if (input->backKeyDown())
      Back();
    else if (input->getButtonDown("Pause"))
      PauseKey();
    // A window that loses the focus pauses play the way the pause button does.
    if (input->focusLostThisFrame() && GameConstants::currentGameState == GameState::GamePlay) PauseLevel();
  }
  // Until the hero's controller is found, each frame only looks for it; the counters and the panel
  // checks begin on the frame after it is found.
  if (!mPlayerConroller) {
    if (ninja) {
      mPlayerConroller = ninja->getComponent<HeroCtrl>();
      if (mPlayerConroller) setPlayerStatus();
    }
    return;
  }
  // Written from the flag every frame, so the button has to be shown or hidden through
  // isClimbBtnVisible; a direct change lasts until the next late step.
  show(climbBtn, isClimbBtnVisible);
  if (surrikenCounter) surrikenCounter->text = std::to_string(mPlayerConroller->maxSurrikenContains);
  if (arrowCounter) arrowCounter->text = std::to_string(mPlayerConroller->maxArrowContains);
  if (playerHealthBar) playerHealthBar->setValue(static_cast<float>(mPlayerConroller->currentHealth));
  watchSupplies();
  updateFeedback();

  const GameState s = GameConstants::currentGameState;
  // The end panel appears only after showLevelEndDelay's wait, so panelShowing alone would start
  // the sequence again every frame. The isLevelFailed latch, like isLevelCompleted below, lets it
  // start once per level.
  if (s == GameState::LevelFailed && !panelShowing(GP_Menus::LevelFaided) && !isLevelFailed) {
    isLevelFailed = true;
    setHeroKinematic(true);
    mPlayerConroller->setEnabled(false);
    LevelFailed();
  } else if (s == GameState::LevelCompleted && !panelShowing(GP_Menus::LevelCompleted) && !isLevelCompleted) {
    isLevelCompleted = true;
    setHeroKinematic(true);
    mPlayerConroller->setEnabled(false);
    LevelComplete();
  } else if (s == GameState::LevelObjective && !panelShowing(GP_Menus::LevelObjective)) {
    // Needs no latch: the call shows its panel at once, so the test above fails on the next frame.
    LevelObjective();
  }
}

void HUD::setPlayerStatus() {
  if (!mPlayerConroller) return;
  // A slider found on the profile's second child replaces whatever playerHealthBar was bound to;
  // otherwise the existing binding stays.
  if (SceneObject* bar = childAt(playerProfile, 1))
    if (auto* slider = bar->getComponent<kb::Slider>()) playerHealthBar = slider;
  if (playerHealthBar) {
    // The hero's health now is the bar's full scale.
    playerHealthBar->maxValue = static_cast<float>(mPlayerConroller->currentHealth);
    playerHealthBar->setValue(static_cast<float>(mPlayerConroller->currentHealth));
  }
  if (mPlayerConroller->maxArrowContains <= 0 && arrowCounter) setActive(arrowCounter->object().parent(), false);
  if (mPlayerConroller->maxSurrikenContains <= 0) {
    if (surrikenCounter) setActive(surrikenCounter->object().parent(), false);
    show(throwBtn, false);
  }
}

// Sets the hero directly, sparing lateUpdate its lookup. An object without a HeroCtrl leaves the
// controller null, and the lookup through ninja goes on.
void HUD::setPlayerController(SceneObject* pPlayer) {
  if (!pPlayer) return;
  mPlayerConroller = pPlayer->getComponent<HeroCtrl>();
  setPlayerStatus();
}

// Opens the objective at once. The text index must lie inside its table, since at() throws
// otherwise; a challenge reads dungeonTxts by its own number, a story level objectiveTexts by
// currentLevel.
void HUD::LevelObjective() {
  hud::playMusic(4);
  setActive(controlsLayer(), false);
  GameConstants::currentGameState = GameState::LevelObjective;
  currentMeue = GP_Menus::LevelObjective;
  if (objectiveTxt) {
    objectiveTxt->text =
        GameConstants::isDungeonModeActivated
            ? GameConstants::dungeonTxts.at(static_cast<std::size_t>(GameConstants::currentDungeonLevel))
            : GameConstants::objectiveTexts.at(static_cast<std::size_t>(GameConstants::currentLevel));
    // Only the table's text goes through tr; the extra lines are joined on afterwards, so they do
    // not become part of what is looked up.
    objectiveTxt->text = kb::tr(objectiveTxt->text) + objectiveExtras();
  }
  setActive(panelLayer(), true);
  showPanel(GP_Menus::LevelObjective, true);
  kb::SystemPointer::setVisible(true);
}

// The map stays as the player left it (shown at a level's start): closing the objective is not a
// tap on the map button.
void HUD::HideLevelObjective() { ResumeLevel(); }

// The time scale stays as it is: the hero is held by making his body kinematic, and other code has
// to read the pause from currentGameState. ResumeLevel undoes both.
void HUD::PauseLevel() {
  hud::showInterstitial();
  hud::playSound(0);
  hud::playMusic(4);
  setActive(controlsLayer(), false);
  GameConstants::currentGameState = GameState::LevelPaused;
  currentMeue = GP_Menus::LevelPaused;
  setHeroKinematic(true);
  setActive(panelLayer(), true);
  showPanel(GP_Menus::LevelPaused, true);
  kb::SystemPointer::setVisible(true);
}

void HUD::ResumeLevel() {
  hud::playSound(0);
  hud::playMusic(1);
  // PauseLevel and LevelObjective switch the panel layer on without clearing it, so every panel
  // must be off before the layer is hidden, or an old one would reappear with the next.
  HideAllDialogs();
  setActive(panelLayer(), false);
  if (currentMeue != GP_Menus::GamePlayHUD) showPanel(currentMeue, false);
  GameConstants::currentGameState = GameState::GamePlay;
  currentMeue = GP_Menus::GamePlayHUD;
  // During the level's opening the controls wait for play (the camera flight brings them).
  setActive(controlsLayer(), !GameConstants::isLevelOpening);
  setHeroKinematic(false);
  kb::SystemPointer::setVisible(false);
}

void HUD::LevelFailed() {
  hud::showInterstitial();
  world().setTimeScale(0.5f);
  setActive(controlsLayer(), false);
  GameConstants::currentGameState = GameState::LevelFailed;
  currentMeue = GP_Menus::LevelFaided;
  // The routine picks its panel from currentMeue after its wait, so that field has to be set
  // before this and stay unchanged until then.
  startRoutine(showLevelEndDelay());
}

void HUD::LevelComplete() {
  hud::showInterstitial();
  world().setTimeScale(0.5f);
  if (!GameConstants::isDungeonModeActivated) {
    // Levels count from 0. With a total of 10, level 9 is the last and disables the next button.
    // Finishing level 3 with unlockedLevel at 3 stores 4, while replaying level 2 then changes
    // nothing. A challenge skips all of this.
    if (GameConstants::currentLevel + 1 >= GameConstants::Total_Levels_In_Game) {
      if (nextLevelBtn) {
        nextLevelBtn->interactable = false;
        nextLevelBtn->refreshLook();
      }
    } else if (GameConstants::currentLevel >= GameConstants::unlockedLevel) {
      GameConstants::unlockedLevel = GameConstants::currentLevel + 1;
      hud::storeInt("unlockedLevel_ep", GameConstants::unlockedLevel);
    }
  }
  setActive(controlsLayer(), false);
  GameConstants::currentGameState = GameState::LevelCompleted;
  currentMeue = GP_Menus::LevelCompleted;
  startRoutine(showLevelEndDelay());
}

// Shared end of a won or lost level: after the wait it clears the other panels, shows the one
// currentMeue names and restores full speed.
kb::Routine HUD::showLevelEndDelay() {
  co_await kb::wait(1.0f);
  setActive(panelLayer(), true);
  HideAllDialogs();
  showPanel(currentMeue, true);
  world().setTimeScale(1.0f);
  kb::SystemPointer::setVisible(true);
  if (currentMeue == GP_Menus::LevelCompleted) {
    hud::playMusic(3);
    const int level = GameConstants::currentLevel;
    // Level 0 is even but excluded by the first test. Level 4 passes both this test and the
    // challenge test below, so both dialogs open, the challenge last.
    if (level >= 1 && level % 2 == 0 && hud::readInt("RateUS", 0) == 0 && currentMeue == GP_Menus::LevelCompleted)
      ShowRateUs();
    // The story levels that own a challenge offer it over the completed panel (on top of the
    // rate-us invitation, which stays behind it after a refusal).
    if (!GameConstants::isDungeonModeActivated && (level == 1 || level == 4 || level == 7)) ShowChallenge();
  } else if (currentMeue == GP_Menus::LevelFaided) {
    hud::playMusic(2);
  }
  co_await kb::wait(0.5f);
}

// Switches off only the panel layer's direct children; what lies inside a panel keeps its own
// active flag.
void HUD::HideAllDialogs() {
  SceneObject* layer = panelLayer();
  if (!layer) return;
  for (kb::Transform* c : layer->transform().children()) c->object().setActive(false);
}

// Always goes through the loading scene. LevelSelection and Home set currentScene before calling
// it, so the destination is settled when loading starts.
void HUD::leaveTo() { world().scenes().loadSceneAsync(GameConstants::LOADING_SCREEN); }

// Challenges 0, 1 and 2 belong to story levels 1, 4 and 7, the same levels after which
// showLevelEndDelay offers one. Any other number ends challenge mode but leaves currentLevel
// alone.
void HUD::mapChallengeBack() {
  if (!GameConstants::isDungeonModeActivated) return;
  GameConstants::isDungeonModeActivated = false;
  static constexpr int kStoryLevelOf[] = {1, 4, 7};
  const int d = GameConstants::currentDungeonLevel;
  if (d >= 0 && d < 3) GameConstants::currentLevel = kStoryLevelOf[d];
}

// From a challenge this restarts the story level that owns it, not the challenge.
void HUD::RestartLevel() {
  mapChallengeBack();
  leaveTo();
}

// The mapping must come before the increment: leaving challenge 1 first gives level 4, then 5.
void HUD::NextLevel() {
  mapChallengeBack();
  GameConstants::currentLevel += 1;
  leaveTo();
}

// Leaving for the menu ends a challenge as Restart and Next do: the tile picked there is a story level.
void HUD::LevelSelection() {
  mapChallengeBack();
  GameConstants::currentScene = GameConstants::MAIN_SCREEN;
  leaveTo();
}

void HUD::Home() {
  mapChallengeBack();
  GameConstants::isLevelSelectionMenu = true;
  GameConstants::currentScene = GameConstants::MAIN_SCREEN;
  leaveTo();
}

void HUD::PauseKey() {
  // The pause button in play, the resume button on the pause panel; other panels keep their own.
  if (GameConstants::currentGameState == GameState::GamePlay)
    PauseLevel();
  else if (GameConstants::currentGameState == GameState::LevelPaused && currentMeue == GP_Menus::LevelPaused)
    ResumeLevel();
}

void HUD::Back() {
  if (SettingsScreen::closeOpen(world())) return;  // back from the settings to the pause panel
  // The end states are set before their panel appears, so Back during that delay already leaves
  // for the menu.
  switch (GameConstants::currentGameState) {
    case GameState::LevelObjective:
      HideLevelObjective();
      break;
    case GameState::LevelFailed:
    case GameState::LevelCompleted:
      Home();
      break;
    case GameState::LevelPaused:
      ResumeLevel();
      break;
    case GameState::GamePlay:
      PauseLevel();
      break;
  }
}

void HUD::HideControls() {
  show(selectWeaponBtn, false);
  show(kickBtn, false);
  show(throwBtn, false);
  show(punchBtn, false);
}

// Reached by registered name, so the HUD does not depend on the cut-scene classes. Without an
// object tagged "CutSceneCamera" only the click sounds.
void HUD::SkikCutScene() {
  hud::playSound(0);
  if (SceneObject* cam = world().findWithTag("CutSceneCamera"))
    kb::Actions::instance().invoke("CutSceneText.BackToPlay", cam, world());
}
