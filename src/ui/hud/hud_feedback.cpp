// HUD: feedback of play beside the Parts' own HUD: the objective's running count, the notice for
// an empty missile weapon, and the red screen edge when the hero is hurt.
#include <algorithm>

#include "engine/core/translation.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hero/hero_ctrl.h"
#include "state/checkpoint_goal.h"
#include "state/game_constants.h"
#include "state/level_hint.h"
#include "state/ring.h"
#include "state/ring_verdict.h"
#include "ui/hud/hud.h"

namespace {
constexpr float kHurtFlashSeconds = 0.45f;
constexpr float kHurtFlashAlpha = 0.8f;
constexpr float kAmmoNoticeSeconds = 1.6f;
constexpr glm::vec4 kInk{0.95f, 0.94f, 0.9f, 1.0f};
constexpr glm::vec4 kEmpty{1.0f, 0.42f, 0.36f, 1.0f};  // a stock at 0
constexpr glm::vec4 kMet{0.55f, 0.9f, 0.55f, 1.0f};    // the count reached

RingCounters currentCounters() {
  return {GameConstants::EnemyDiedCounter, GameConstants::EnemyDiedByArrowCounter,
          GameConstants::EnemyDiedBySurrikenCounter};
}

void setParentActive(kb::Text* t, bool on) {
  if (!t) return;
  if (kb::SceneObject* p = t->object().parent())
    if (p->activeSelf() != on) p->setActive(on);
}
}  // namespace

void HUD::updateFeedback() {
  if (GameConstants::currentGameState == GameState::GamePlay && currentMeue == GP_Menus::GamePlayHUD) {
    playStarted_ = true;
    if (!levelWiringDone_ && !GameConstants::isLevelOpening) {
      levelWiringDone_ = true;
      beginPlay();
    }
  }
  updateProgress();
  watchEmptyWeapons();
  watchHurt();
}

std::optional<ObjectiveProgress> HUD::currentProgress() const {
  const bool challenge = GameConstants::isDungeonModeActivated;
  // A challenge counts its guards as they show up (later waves join the count when they come).
  const int guards = challenge ? static_cast<int>(world().findAllWithTag("Enemy").size()) : 0;
  if (auto p = objectiveProgress(GameConstants::currentLevel, challenge, currentCounters(), guards)) return p;
  if (challenge) return std::nullopt;
  // A story checkpoint that waits for the guards it names (levels 4 and 8): how many have fallen.
  for (const Ring* ring : world().findObjectsOfType<Ring>()) {
    if (ring->guardsToKill.empty()) continue;
    // Counted again only when a guard dies (or another checkpoint opens): the count walks the level.
    if (ring != namedRing_ || GameConstants::EnemyDiedCounter != namedKillsSeen_) {
      namedRing_ = ring;
      namedKillsSeen_ = GameConstants::EnemyDiedCounter;
      namedStanding_ = ring->guardsStanding();
    }
    return namedProgress(static_cast<int>(ring->guardsToKill.size()), namedStanding_);
  }
  return std::nullopt;
}

void HUD::updateProgress() {
  if (!progressCounter) return;
  const std::optional<ObjectiveProgress> p = currentProgress();
  setParentActive(progressCounter, p.has_value());
  if (!p) return;
  progressCounter->text = std::to_string(p->done) + " / " + std::to_string(p->needed);
  progressCounter->color = p->met() ? kMet : kInk;
  if (kb::SceneObject* badge = progressCounter->object().parent())
    if (kb::Transform* label = badge->transform().find("Label"))
      if (auto* t = label->object().getComponent<kb::Text>()) {
        t->text = countLabel(p->kind, p->needed);
      }
}

std::string HUD::notYetLine() const {
  if (!playStarted_) return {};
  const std::optional<ObjectiveProgress> p = currentProgress();
  if (!p || p->met()) return {};
  return kb::fill(kb::tr("Not yet: {1}."), {missingText(*p)});
}

std::string HUD::objectiveExtras() const {
  std::string extra;
  if (!GameConstants::isDungeonModeActivated)
    if (const LevelHint* hint = world().findObjectOfType<LevelHint>(); hint && !hint->text.empty())
      extra += "\n" + kb::tr(hint->text);
  // Back at a checkpoint too early: say what it still waits for.
  if (const std::string notYet = notYetLine(); !notYet.empty()) extra += "\n\n" + notYet;
  return extra;
}

void HUD::showAmmoNotice(const std::string& text, float seconds) {
  if (!ammoNotice) return;
  ammoNotice->text = text;
  ammoNoticeLeft_ = seconds;
  setParentActive(ammoNotice, true);
}

void HUD::watchEmptyWeapons() {
  const HeroCtrl& hero = *mPlayerConroller;
  using W = HeroCtrl::WeaponState;
  if (arrowCounter) arrowCounter->color = hero.maxArrowContains <= 0 ? kEmpty : kInk;
  if (surrikenCounter) surrikenCounter->color = hero.maxSurrikenContains <= 0 ? kEmpty : kInk;

  if (GameConstants::currentGameState == GameState::GamePlay) {
    // The player reaches for a weapon whose stock is empty: the weapon change with the sword in
    // hand (the bow comes next, and is passed over while it has no arrow), the bow drawn or
    // loosed, or a throw.
    const bool bowDrawnNow = hero.weaponState == W::Bow && lastWeapon_ != static_cast<int>(W::Bow);
    kb::Input* input = world().service<kb::Input>();
    const bool shoot = input && input->getButtonDown("Punch") && hero.weaponState == W::Bow;
    const bool bowNext = input && input->getButtonDown("SelectWeapon") && hero.weaponState == W::Sword;
    const bool throwNow = input && input->getButtonDown("Throw");
    if ((bowDrawnNow || shoot || bowNext) && hero.maxArrowContains <= 0)
      showAmmoNotice(kb::trLater("no arrows"), kAmmoNoticeSeconds);
    else if (throwNow && hero.maxSurrikenContains <= 0)
      showAmmoNotice(kb::trLater("no shurikens"), kAmmoNoticeSeconds);
  }
  lastWeapon_ = static_cast<int>(hero.weaponState);

  if (ammoNoticeLeft_ > 0.0f) {
    ammoNoticeLeft_ -= world().deltaTime();
    if (ammoNoticeLeft_ <= 0.0f) setParentActive(ammoNotice, false);
  }
}

void HUD::watchHurt() {
  const int health = mPlayerConroller->currentHealth;
  if (lastHealth_ >= 0 && health < lastHealth_) hurtFlashLeft_ = kHurtFlashSeconds;
  lastHealth_ = health;
  if (!hurtFlash) return;
  hurtFlashLeft_ = std::max(0.0f, hurtFlashLeft_ - world().deltaTime());
  const bool on = hurtFlashLeft_ > 0.0f;
  if (hurtFlash->object().activeSelf() != on) hurtFlash->object().setActive(on);
  // Strongest at the hit, fading out.
  hurtFlash->color.a = kHurtFlashAlpha * (hurtFlashLeft_ / kHurtFlashSeconds);
}
