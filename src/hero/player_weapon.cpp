/*
 * Turns a contact into damage: the weapon kind gives a strike, the strike may be refused, and what
 * remains is delivered to the receiver interface found on the struck object. WeaponAttack runs
 * these steps in order and AttackEffect does the delivery. Refusals come before the missile
 * counters, so a missile stopped by a shield or a dead civilian is not counted. The counters live
 * in GameConstants and are shared by all weapons.
 */
#include "hero/player_weapon.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "hero/civilian_hit_receiver.h"
#include "hero/hero_hit_receiver.h"
#include "hero/hero_hud_link.h"
#include "hero/hit_receiver.h"
#include "state/game_constants.h"

std::optional<PlayerWeapon::Strike> PlayerWeapon::strikeOf(Weapon w) {
  switch (w) {
    case Weapon::Left_Hand:
    case Weapon::Right_Hand:
      return Strike{20, true, false};
    case Weapon::Left_Leg:
    case Weapon::Right_Leg:
      return Strike{30, true, false};
    case Weapon::Arrow:
      return Strike{1000, false, true};
    case Weapon::Surriken:
      return Strike{50, false, false};
    case Weapon::Sword:
      return Strike{50, true, false};
    case Weapon::Sheild:
      return Strike{10, true, false};
  }
  return std::nullopt;
}

// Only an object tagged "Enemy" can refuse. The warning is a side effect: without a HUD the
// missile is refused just the same.
bool PlayerWeapon::refusedByShield(kb::Transform& target, const char* warning) const {
  if (!target.object().compareTag("Enemy")) return false;
  auto* guard = target.object().getComponent<HitReceiver>();
  if (!guard || !guard->refusesMissiles()) return false;
  if (kb::SceneObject* hud = world().findWithTag("HUD"))
    if (auto* link = hud->getComponent<HeroHudLink>()) link->showWarnningForUser(warning);
  return true;
}

// A civilian without a receiver does not count as dead, so the strike goes on to AttackEffect,
// which then finds nobody to tell.
bool PlayerWeapon::struckDeadCivilian(kb::Transform& target) const {
  if (!target.object().compareTag("Civillion")) return false;
  auto* civilian = target.object().getComponent<CivilianHitReceiver>();
  return civilian && civilian->isDeadCivilion();
}

void PlayerWeapon::WeaponAttack(kb::Transform* pTransform) {
  if (!pTransform) return;
  auto strike = strikeOf(currentWeapon);
  if (!strike) return;
  if (struckDeadCivilian(*pTransform)) return;
  if (currentWeapon == Weapon::Arrow) {
    if (refusedByShield(*pTransform, kArrowShieldWarning)) return;
    GameConstants::EnemyDiedByArrowCounter += 1;
  } else if (currentWeapon == Weapon::Surriken) {
    if (refusedByShield(*pTransform, kSurrikenShieldWarning)) return;
    GameConstants::EnemyDiedBySurrikenCounter += 1;
  }
  AttackEffect(pTransform, strike->power, strike->isDefend, strike->isArrow);
}

void PlayerWeapon::AttackEffect(kb::Transform* pTransform, int pHittingPower, bool isDefend, bool isArrow) {
  if (!pTransform) return;
  kb::SceneObject& target = pTransform->object();
  if (target.compareTag("Enemy")) {
    if (auto* guard = target.getComponent<HitReceiver>()) guard->GotHit(pHittingPower, isDefend, isArrow);
  } else if (target.compareTag("Player")) {
    if (auto* hero = target.getComponent<HeroHitReceiver>()) {
      hero->struckFrom(transform().position());
      // Integer division halves the power: a fist's 20 costs the hero 10, a sword's 50 costs 25.
      // The parry and arrow flags are not passed on to him.
      hero->GotHit(pHittingPower / 2);
    }
  } else if (target.compareTag("Civillion")) {
    // Power plays no part here: a single strike of any kind is enough.
    if (auto* civilian = target.getComponent<CivilianHitReceiver>()) civilian->showDiedCivilion();
  }
}

void PlayerWeapon::describe(kb::TypeBuilder<PlayerWeapon>& t) {
  t.field("currentWeapon", &PlayerWeapon::currentWeapon);
}
