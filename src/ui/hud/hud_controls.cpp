// HUD: the attack and weapon buttons, heal pack, map button, typed warnings and the small dialogs.
#include "engine/anim/animator.h"
#include "engine/platform/system_pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_pad.h"
#include "hero/hero_ctrl.h"
#include "state/game_constants.h"
#include "state/level_hud.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_services.h"

using kb::SceneObject;

// An index beyond the list leaves the present picture in place, so a scene with fewer sprites does
// not blank the button.
void HUD::setImage(kb::Button* b, const std::vector<const kb::Sprite*>& sprites, std::size_t index) {
  if (!b || index >= sprites.size()) return;
  // The picture is the button's "Icon" child when it has one; its own image is the background.
  kb::Transform* icon = b->transform().find("Icon");
  kb::SceneObject& holder = icon ? icon->object() : b->object();
  if (auto* img = holder.getComponent<kb::Image>()) img->sprite = sprites[index];
}

// Rebuilds the attack buttons for the weapon in hand. It first sets a common base (switch button
// and arrow badge hidden, attack button usable), then each case adjusts it, and the stock rules
// after the switch have the last word.
void HUD::weaponSelected() {
  if (!mPlayerConroller) return;
  using W = HeroCtrl::WeaponState;
  SceneObject* arrowBadge = arrowCounter ? arrowCounter->object().parent() : nullptr;
  SceneObject* surrikenBadge = surrikenCounter ? surrikenCounter->object().parent() : nullptr;
  show(weaponSwitchBtn, false);
  if (arrowBadge) arrowBadge->setActive(false);
  if (punchBtn) {
    punchBtn->interactable = true;
    punchBtn->refreshLook();
  }
  switch (mPlayerConroller->weaponState) {
    case W::Bow:
      show(kickBtn, false);
      show(throwBtn, false);
      setImage(punchBtn, movesSprites, 2);
      setImage(selectWeaponBtn, weaponSprites, 2);
      if (arrowBadge) arrowBadge->setActive(true);
      show(punchBtn, true);
      // On the first level a bow without arrows has no attack button.
      if (mPlayerConroller->maxArrowContains <= 0 && GameConstants::currentLevel <= 0) show(punchBtn, false);
      break;
    case W::Sword:
      show(kickBtn, true);
      show(throwBtn, false);
      setImage(punchBtn, movesSprites, 0);
      setImage(kickBtn, movesSprites, 1);
      setImage(selectWeaponBtn, weaponSprites, 1);
      show(punchBtn, true);
      break;
    case W::None:
      show(kickBtn, true);
      show(throwBtn, true);
      setImage(punchBtn, movesSprites, 4);
      setImage(kickBtn, movesSprites, 3);
      setImage(selectWeaponBtn, weaponSprites, 0);
      show(punchBtn, true);
      break;
    // These weapons keep the buttons and pictures they find; only the common steps before and
    // after the switch apply.
    case W::Rifle:
    case W::Pistol:
      break;
  }
  // The badge copies the throw button's visibility before the early-level hide below.
  if (surrikenBadge && throwBtn) surrikenBadge->setActive(throwBtn->object().activeSelf());
  // Without surrikens, levels 0 and 1 lose the throw button; from level 2 on it stays as the
  // weapon case left it.
  if (mPlayerConroller->maxSurrikenContains <= 0 && GameConstants::currentLevel <= 1) show(throwBtn, false);
  show(selectWeaponBtn, true);
}

void HUD::showWeaponSwitchButton() { show(weaponSwitchBtn, true); }
void HUD::HideWeaponSwitchButton() { show(weaponSwitchBtn, false); }

void HUD::showHealPackButton() {
  show(healthRefillerBtn, true);
  if (healthRefillerBtn) startRoutine(ResetButtonAnimation(healthRefillerBtn));
}

kb::Routine HUD::ResetButtonAnimation(kb::Button* pBtn) {
  co_await kb::wait(3.0f);
  if (auto* anim = pBtn->object().getComponent<kb::Animator>()) anim->setEnabled(false);
  pBtn->transform().setLocalScale({1, 1, 1});
  // Its attention animation rocks it: it rests upright as well as at its normal size.
  pBtn->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
}

// The health bar needs no update here, since `lateUpdate` copies the new value on its next run.
void HUD::UseHealthPack() {
  show(healthRefillerBtn, false);
  if (mPlayerConroller) mPlayerConroller->currentHealth = mPlayerConroller->totalHealth;
}

void HUD::changeMapCameraStatus() {
  hud::playSound(0);
  setMapShown(!isMapCamVisible);
}

void HUD::setMapShown(bool on) {
  isMapCamVisible = on;
  setImage(showCamBtn, mapCamBtnSprites, on ? 0 : 1);
  if (mMap) mMap->setVisible(on);
}

void HUD::mapFollow(kb::Transform& target) {
  // The button shows what a tap does: "close" over a shown map, "map" over a hidden one.
  setImage(showCamBtn, mapCamBtnSprites, isMapCamVisible ? 0 : 1);
  if (!mMap) return;
  mMap->follow(target);
  mMap->setVisible(isMapCamVisible);
}

void HUD::HideMap(float delay) { startRoutine(HideMapRoutine(delay)); }

kb::Routine HUD::HideMapRoutine(float delay) {
  co_await kb::wait(delay);
  // The map closes by itself: no click, since nobody tapped (the sound belongs to the button).
  if (isMapCamVisible) setMapShown(false);
}

void HUD::HideMapCamFromHUD() { startRoutine(HideMapCamFromHUDRoutine()); }

kb::Routine HUD::HideMapCamFromHUDRoutine() {
  co_await kb::wait(4.0f);
  show(showCamBtn, true);
}

void HUD::showWarnningForUser(const std::string& pText) {
  // The flag is raised with the first text and `StartTextAnimation` does not lower it, so later
  // warnings are dropped, not queued.
  if (isWarnningDisplayed) return;
  isWarnningDisplayed = true;
  SceneObject* strip = messageStrip();
  if (kb::Transform* t = strip ? strip->transform().child(1) : nullptr) t->object().setActive(false);
  if (strip) strip->setActive(true);
  startRoutine(StartTextAnimation(pText));
}

// The text is passed by value because the caller's reference may be gone by the time the waits
// end.
kb::Routine HUD::StartTextAnimation(std::string str) {
  // Shown for 2.25 + 0.1 n seconds of game time for a text of n characters.
  if (cutSceneTxt) cutSceneTxt->text.clear();
  co_await kb::wait(1.0f);
  const kb::Wait letter{0.1f};
  for (char c : str) {
    hud::playSound(16);
    if (cutSceneTxt) cutSceneTxt->text.push_back(c);
    co_await letter;
  }
  co_await kb::wait(1.25f);
  if (SceneObject* strip = messageStrip()) strip->setActive(false);
  if (cutSceneTxt) cutSceneTxt->text.clear();
}

// `isSurriken` is kept in `isSurrikenSelected`, recording which stock the dialog is about. Setting
// `LevelPaused` also stops `watchSupplies` from making further offers while it is open.
void HUD::ShowBuySurrikenArrowConfirmationDialog(bool isSurriken) {
  hud::playSound(0);
  hud::playMusic(4);
  isSurrikenSelected = isSurriken;
  if (SceneObject* c = controlsLayer()) c->setActive(false);
  GameConstants::currentGameState = GameState::LevelPaused;
  currentMeue = GP_Menus::BuyArrowSurriken;
  if (SceneObject* p = panelLayer()) p->setActive(true);
  showPanel(GP_Menus::BuyArrowSurriken, true);
  kb::SystemPointer::setVisible(true);
}

void HUD::WatchVideoToGetSurrikenArrow() {
  hud::playSound(0);
  isWatchVideoForReward = true;
}

// Story levels 1, 4 and 7 lead to challenges 0, 1 and 2. The choice has to be made before
// `currentLevel` is cleared, and `mapChallengeBack` later restores the level from it.
void HUD::AcceptChallenge() {
  hud::playSound(0);
  GameConstants::isDungeonModeActivated = true;
  if (GameConstants::currentLevel == 1)
    GameConstants::currentDungeonLevel = 0;
  else if (GameConstants::currentLevel == 4)
    GameConstants::currentDungeonLevel = 1;
  else if (GameConstants::currentLevel == 7)
    GameConstants::currentDungeonLevel = 2;
  GameConstants::currentLevel = 0;
  leaveTo();
}

// Hides this one panel only, so the completed panel beneath it stays open.
void HUD::RejectChallenge() {
  hud::playSound(0);
  showPanel(GP_Menus::Challenge, false);
}

void HUD::ShowRateUs() {
  showPanel(GP_Menus::RateUs, true);
  kb::SystemPointer::setVisible(true);
}

void HUD::ShowChallenge() {
  showPanel(GP_Menus::Challenge, true);
  kb::SystemPointer::setVisible(true);
}

void HUD::watchSupplies() {
  const HeroCtrl& hero = *mPlayerConroller;
  const int arrows = hero.maxArrowContains;
  const int surrikens = hero.maxSurrikenContains;
  if (GameConstants::currentGameState == GameState::GamePlay) {
    // The last arrow shot with the bow drawn, or the last shuriken thrown: offer a refill, and the
    // switch button for another weapon once play goes on.
    const bool arrowsGone = lastArrows_ > 0 && arrows <= 0 && hero.weaponState == HeroCtrl::WeaponState::Bow;
    const bool surrikensGone = lastSurrikens_ > 0 && surrikens <= 0;
    if (arrowsGone || surrikensGone) {
      if (weaponSwitchAllowed())
        showWeaponSwitchButton();
      else
        HideWeaponSwitchButton();
      ShowBuySurrikenArrowConfirmationDialog(surrikensGone);
    }
    // One heal pack a level, offered the first time the hero is down to half his health.
    if (!healPackOffered_ && hero.totalHealth > 0 && hero.currentHealth > 0 &&
        hero.currentHealth * 2 <= hero.totalHealth) {
      healPackOffered_ = true;
      showHealPackButton();
    }
  }
  lastArrows_ = arrows;
  lastSurrikens_ = surrikens;
}

void HUD::beginPlay() {
  const LevelHud* wiring = world().findObjectOfType<LevelHud>();
  if (!wiring) return;
  if (wiring->mapButtonLate) {
    show(showCamBtn, false);
    HideMapCamFromHUD();
  }
  if (wiring->hideMapAfter >= 0.0f) HideMap(wiring->hideMapAfter);
  if (!wiring->weaponSwitchButton) HideWeaponSwitchButton();
}

bool HUD::weaponSwitchAllowed() const {
  const LevelHud* wiring = world().findObjectOfType<LevelHud>();
  return !wiring || wiring->weaponSwitchButton;
}

void HUD::HideRateUs() {
  hud::playSound(0);
  showPanel(GP_Menus::RateUs, false);
}

void HUD::RateUs() {
  hud::playSound(0);
  // This is the key `showLevelEndDelay` reads; storing 1 ends the invitations.
  hud::storeInt("RateUS", 1);
  hud::openStorePage();
}

// An empty result means no usable pad, which a caller can tell from a pad at rest reporting (0,
// 0).
std::optional<glm::vec2> HUD::touchPadAxes() const {
  if (!touchPad || !touchPad->isActiveAndEnabled()) return std::nullopt;
  return glm::vec2(touchPad->horizontal(), touchPad->vertical());
}
