// EnemyAI: strikes, contacts, taking hits, death and the caught sequence.
#include <algorithm>
#include <string>

#include "audio/sound_manager.h"
#include "engine/anim/clip_player.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/minimap/minimap_marker.h"
#include "engine/ui/minimap/objective_indicator.h"
#include "hero/player_weapon.h"
#include "npc/enemy_ai.h"
#include "npc/guard_rules.h"
#include "npc/weapon_contact.h"
#include "state/game_constants.h"

namespace {
// The Sound slots are played through playEffect, the Voice slots through playVoice.
constexpr int kArrowHitSound = 9;
constexpr int kDefendSound = 11;
constexpr int kHurtVoice = 2;
constexpr int kDeathVoice = 3;
constexpr float kBloodHeight = 1.25f;
constexpr float kDisableDelay = 1.2f;
constexpr float kIndicatorFade = 0.5f;  // the objective indicator fades over this much game time
constexpr float kCaughtTimeScale = 0.1f;
constexpr float kCaughtWait = 0.5f;

// Without a SoundManager the guard is silent and the rest of his behaviour goes on.
void playEffect(int slot) {
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySound(slot);
}
void playVoice(int slot) {
  if (SoundManager* sm = SoundManager::Instance()) sm->PlayVoiceOverSound(slot);
}
}  // namespace

void EnemyAI::WeaponActivated(bool isActivated) {
  for (kb::BoxCollider* c : weaponColliders)
    if (c) c->setEnabled(isActivated);
}

kb::Routine EnemyAI::HittingToPlayerWithWeapon() { return strikeLoop(true); }
kb::Routine EnemyAI::HittingToPlayerWithoutWeapon() { return strikeLoop(false); }

// One cycle lasts 2T: the colliders go live with a strike, are switched off T later, and the next
// strike can come after a further T. With T = 1.2 s the first strike comes 2.4 s after the routine
// starts at the earliest, and its colliders stay live for 1.2 s. The loop has no exit of its own,
// so each pass checks afresh whether a strike is allowed.
kb::Routine EnemyAI::strikeLoop(bool armed) {
  kb::Random& random = world().random();
  for (;;) {
    co_await attackingDelayTime;
    WeaponActivated(false);
    co_await attackingDelayTime;
    if (hero_.bound() && hero_.isDied()) {
      isReached = false;
      isPatrolling = true;
      isStartTracking = false;
    } else if (isReached && !isDied && GameConstants::currentGameState == GameState::GamePlay) {
      WeaponActivated(true);
      // Re-arms strikeContact, which ignores the hero from one landing until the next strike.
      strikeLanded_ = false;
      // Drawn in two statements to fix their order: as arguments of a single call, C++ would leave
      // open which draw comes first.
      const int a = random.range(0, 10000);
      const int b = random.range(0, 1000);
      const guard_rules::StrikeMove move = guard_rules::chooseStrike(armed, a, b);
      if (ani) ani->crossFade(move.clip);
      playEffect(move.effectSlot);
    }
  }
}

void EnemyAI::onCollisionEnter(const kb::Collision& collision) {
  strikeContact(collision);
  if (weapon_contact::takeMissile(*this, collision)) isAlwaysTracking = true;
}

void EnemyAI::onCollisionStay(const kb::Collision& collision) { strikeContact(collision); }

// Runs at every step of a touch, so strikeLanded_ holds it to one landing per strike. A guard who
// dies mid-strike can leave his colliders live until the loop's next switch-off; the isDied test
// stops them from striking here.
void EnemyAI::strikeContact(const kb::Collision& collision) {
  if (strikeLanded_ || isDied) return;
  if (const std::optional<glm::vec3> at = weapon_contact::strikeHero(collision, ani)) {
    strikeLanded_ = true;
    isAlwaysTracking = true;
    if (hitSpark) world().instantiate(*hitSpark, *at, glm::quat(1, 0, 0, 0));
  }
}

void EnemyAI::GotHit(int healthReduce, bool isDefend, bool isArrow) {
  if (isDied) return;
  // Set ahead of the parry, so even a parried hit makes him chase for good.
  isAlwaysTracking = true;
  kb::Random& random = world().random();
  // With isDefend set, one draw in four parries: 7 modulo 4 is 3 and parries, 8 does not. The
  // early return skips the hit count, the blood and the loss of health.
  if (guard_rules::isParried(random.range(0, 10000), isDefend)) {
    if (ani) ani->crossFade("defend");
    playEffect(kDefendSound);
    return;
  }
  if (isArrow) playEffect(kArrowHitSound);
  ++hitsTaken_;

  // Comes before the fill is scaled below, so that the very first hit already shows: 30 off a full
  // 100 leaves a share of 0.7.
  attachHealthBar();

  if (ani) ani->crossFade(guard_rules::gotHitClip(random.range(0, 10000)));
  playVoice(kHurtVoice);
  if (bloodParticle)
    world().instantiate(*bloodParticle, transform().position() + glm::vec3(0.0f, kBloodHeight, 0.0f),
                        glm::quat(1, 0, 0, 0));

  currentHealth -= healthReduce;
  if (currentHealth <= 0) {
    isDied = true;
    // Only an existing lock is cleared and passed on; a death does not create a lock when the hero
    // held none.
    if (hero_.ememyForTarget()) {
      hero_.setEmemyForTarget(nullptr);
      passLockOn();
    }
    GameConstants::EnemyDiedCounter += 1;
    if (auto* box = getComponent<kb::BoxCollider>()) box->setEnabled(false);
    if (healthBarObject_) healthBarObject_->setActive(false);
    showDeathAnimation();
    removeFromMinimap();
  } else if (healthBarFill_) {
    healthBarFill_->transform().setLocalScale(guard_rules::healthBarFillScale(totalHealth, currentHealth));
  }
}

// May be called repeatedly, since the flag prevents a second bar. It is set even when the bar has
// no child to act as the fill; healthBarFill_ then stays null and later hits leave the bar
// unscaled.
void EnemyAI::attachHealthBar() {
  if (isHealthBarAttached || !healthBar) return;
  kb::SceneObject* bar = world().instantiate(*healthBar, transform().position(), transform().rotation());
  bar->transform().setParent(&transform(), true);
  healthBarObject_ = bar;
  kb::Transform* fill = bar->transform().child(0);
  healthBarFill_ = fill ? &fill->object() : nullptr;
  isHealthBarAttached = true;
}

// Each candidate is measured against his own give-up distance: a rangeDistance of 3 reaches 4.5 m
// from the hero. On equal distances the first one found stays, and with no candidate the lock
// remains cleared.
void EnemyAI::passLockOn() {
  if (!player) return;
  const glm::vec3 at = player->transform().position();
  EnemyAI* nearest = nullptr;
  float best = 0.0f;
  for (kb::SceneObject* o : world().findAllWithTag("Enemy")) {
    auto* guard = o->getComponent<EnemyAI>();
    if (!guard || guard == this || guard->isDied || !(guard->isStartTracking || guard->isAlwaysTracking)) continue;
    const float d = glm::distance(at, o->transform().position());
    if (d > kGiveUpFactor * guard->rangeDistance || (nearest && d >= best)) continue;
    nearest = guard;
    best = d;
  }
  if (nearest) hero_.setEmemyForTarget(&nearest->transform());
}

float EnemyAI::healthFraction() const {
  if (isDied || totalHealth <= 0) return 0.0f;
  // The casts come before the division, because 70 / 100 in integers would give 0. The return
  // above keeps a totalHealth of 0 out of it.
  return std::clamp(static_cast<float>(currentHealth) / static_cast<float>(totalHealth), 0.0f, 1.0f);
}

bool EnemyAI::isFightingHero() const {
  if (isDied || !(isStartTracking || isAlwaysTracking) || !player || hero_.isDied()) return false;
  return distanceToHero() <= kGiveUpFactor * rangeDistance;
}

void EnemyAI::showDeathAnimation() {
  if (ani) ani->crossFade(guard_rules::deathClip(world().random().range(0, 1000)));
  playVoice(kDeathVoice);
  startRoutine(DisableNavigation());
}

// GotHit switches the box collider off at once; gravity, the indicator and the agent wait 1.2 s
// from the start of the death clip. A guard without a rigid body or an agent skips just that step.
kb::Routine EnemyAI::DisableNavigation() {
  co_await kb::wait(kDisableDelay);
  if (reg) {
    reg->setUseGravity(false);
    reg->setKinematic(true);
  }
  if (auto* box = getComponent<kb::BoxCollider>()) box->setEnabled(false);
  fadeOutObjectiveIndicator();
  if (nav) nav->setEnabled(false);
}

// A marker object without a MinimapMarker is deactivated whole instead.
void EnemyAI::removeFromMinimap() {
  if (!minimapMarker) return;
  if (auto* marker = minimapMarker->getComponent<kb::MinimapMarker>())
    marker->removeFromMap();
  else
    minimapMarker->setActive(false);
}

void EnemyAI::fadeOutObjectiveIndicator() {
  if (!objectiveIndicator) return;
  if (auto* indicator = objectiveIndicator->getComponent<kb::ObjectiveIndicator>())
    indicator->fadeOut(kIndicatorFade);
  else
    objectiveIndicator->setActive(false);
}

// Every guard found by the tag, this one included, is set to chase for good before time slows
// down. Normal speed returns before the state becomes LevelFailed, so that state does not begin in
// slow motion.
kb::Routine EnemyAI::showLevelFailed() {
  caughtSequenceRunning_ = true;
  for (kb::SceneObject* o : world().findAllWithTag("Enemy"))
    if (auto* guard = o->getComponent<EnemyAI>()) guard->isAlwaysTracking = true;
  world().setTimeScale(kCaughtTimeScale);
  co_await kb::wait(kCaughtWait);
  world().setTimeScale(1.0f);
  GameConstants::currentGameState = GameState::LevelFailed;
  caughtSequenceRunning_ = false;
}
