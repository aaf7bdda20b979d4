// LevelBot's decisions: what to do next, and the plans that carry it out through the controls.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_hit.h"
#include "engine/physics/rigid_body.h"
#include "hero/hero_ctrl.h"
#include "npc/enemy_ai.h"
#include "state/ring.h"
#include "support/level_bot.h"
#include "support/level_bot_view.h"

namespace kbtest {

using namespace botview;
using Weapon = HeroCtrl::WeaponState;

namespace {

bool within(const kb::SceneObject* o, const kb::SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace

void LevelBot::plan(kb::World& world, kb::Input& in) {
  resetPlan();
  HeroCtrl* hero = heroOf(world);
  if (!hero || hero->isDied) return;
  if (handlePanels(world, in)) return;

  const glm::vec3 at = hero->object().transform().position();
  trail_.push_back(at);
  seenBefore_.swap(seen_);
  seen_.clear();
  for (kb::SceneObject* g : world.findAllWithTag("Enemy"))
    if (livingAI(*g)) seen_.emplace_back(g, g->transform().position());
  lastHero_ = "base " + std::to_string(static_cast<int>(hero->baseState)) + ", weapon " +
              std::to_string(static_cast<int>(hero->weaponState)) + ", health " + std::to_string(hero->currentHealth) +
              (hero->rb && hero->rb->isKinematic() ? ", held still" : "") + ", stick " + std::to_string(hero->v);

  // A careful player heals once the health bar runs low and the heal pack is offered.
  if (hero->getTotalHealth() > 0 && hero->currentHealth < kLowHealth * static_cast<float>(hero->getTotalHealth()))
    if (kb::SceneObject* heal = world.find("HealPackButton"); heal && heal->activeInHierarchy() && now_ >= nextTap_) {
      tap(world, in, "HealPackButton");
      ++heals_;
    }

  // A guard at the hero comes first, whatever the goal; with the goal met and the checkpoint
  // near, a player runs for it past all but one at his side.
  const bool killing = wantsKills(world);
  kb::SceneObject* ring = nearestCheckpoint(world, at);
  const bool dash = !killing && ring && flatDistance(at, ring->transform().position()) < kDashDistance;
  // The waves that hunt the hero without end are outrun once the goal is met: only one in reach is met.
  const bool goalMet = !killing && (goal_.kills > 0 || goal_.shurikenKills > 0);
  if (kb::SceneObject* g = threat(world, at, dash ? kStrikeRange + 0.5f : kDefendRange, goalMet)) {
    lastTarget_ = g->name();
    const bool missiles = !livingAI(*g)->isArrowAndSurrikenAccepted;
    if (missiles && bowUseful() && hero->maxArrowContains > 0 && shoot(world, *hero, *g)) return;
    // Where shurikens are the level's weapon they are thrown while they last, the goal met or not;
    // one not yet in the open is waited for, hands free, rather than met with a drawn sword.
    // Elsewhere shurikens picked up on the way are thrown once the quiver is empty.
    const bool shurikens = hero->maxSurrikenContains > 0 && (goal_.useShurikens || hero->maxArrowContains == 0);
    if (missiles && shurikens) {
      if (throwAt(world, *hero, *g)) return;
      if (goal_.useShurikens && flatDistance(at, g->transform().position()) > kStrikeRange + 1.0f) {
        waypoint_ = g->transform().position();
        moving_ = true;
        forward_ = kRestingThumb;
        select(*hero, static_cast<int>(Weapon::None));
        return;
      }
    }
    fight(world, *hero, *g);
    return;
  }
  if (goal_.ringFirst)
    if (kb::SceneObject* first = chainedCheckpoint(world)) {
      lastTarget_ = first->name();
      walkTo(world, at, first->transform().position());
      return;
    }
  // A lookout who would end the level on seeing the hero is shot first, from out of his sight.
  if (hero->maxArrowContains > 0)
    if (kb::SceneObject* lookout = nearestLookout(world, at); lookout && shoot(world, *hero, *lookout)) {
      lastTarget_ = lookout->name();
      return;
    }
  // Arrows lying near the way are picked up while the bow is of use.
  if ((bowUseful() || nearestLookout(world, at)) && hero->maxArrowContains < kFullQuiver)
    if (kb::SceneObject* pickUp = nearestNamed(world, at, "Arrows");
        pickUp && flatDistance(at, pickUp->transform().position()) < kPickUpDetour) {
      lastTarget_ = pickUp->name();
      walkTo(world, at, pickUp->transform().position());
      return;
    }
  if (killing) {
    const bool arrows = bowUseful();
    const bool shurikens = goal_.useShurikens && wantsShurikenKills();
    // An empty quiver is filled again where the bow is the weapon, or where many must fall.
    if ((goal_.useBow || goal_.namedGuards) && arrows && hero->maxArrowContains < 1)
      if (kb::SceneObject* pickUp = nearestNamed(world, at, "Arrows")) {
        lastTarget_ = pickUp->name();
        walkTo(world, at, pickUp->transform().position());
        return;
      }
    if (shurikens && hero->maxSurrikenContains < 1)
      if (kb::SceneObject* pickUp = nearestNamed(world, at, "Surrikens")) {
        lastTarget_ = pickUp->name();
        walkTo(world, at, pickUp->transform().position());
        return;
      }
    const bool missiles = (arrows && hero->maxArrowContains > 0) || (shurikens && hero->maxSurrikenContains > 0);
    kb::SceneObject* g = goal_.namedGuards ? namedGuard(world, at) : nullptr;
    if (!g) g = nearestGuard(world, at, missiles);
    if (g) {
      lastTarget_ = g->name();
      const bool missile = missiles && !livingAI(*g)->isArrowAndSurrikenAccepted;  // a shield: the blade
      if (missile && arrows && shoot(world, *hero, *g)) return;
      if (missile && shurikens && throwAt(world, *hero, *g)) return;
      if (!missile || flatDistance(at, g->transform().position()) < kStrikeRange + 1.0f)
        fight(world, *hero, *g);
      else
        walkTo(world, at, g->transform().position());
      return;
    }
  }
  // The goal met, the guards still between the hero and the checkpoint are shot while arrows last.
  if (ring && goal_.clearWay && hero->maxArrowContains > 0)
    if (kb::SceneObject* g = nearestGuard(world, at, true); g && shoot(world, *hero, *g)) {
      lastTarget_ = g->name();
      return;
    }
  if (ring) {
    lastTarget_ = ring->name();
    walkTo(world, at, ring->transform().position());
  }
}

// One line a decision on stderr while KB_BOT_LOG is set: for working out why a level is lost.
void LevelBot::logDecision(kb::World& world, const HeroCtrl& hero) const {
  static const bool on = std::getenv("KB_BOT_LOG") != nullptr;
  if (!on) return;
  const glm::vec3 at = hero.object().transform().position();
  kb::SceneObject* target = world.find(lastTarget_);
  const EnemyAI* ai = target ? target->getComponent<EnemyAI>() : nullptr;
  const glm::vec3 t = target ? target->transform().position() : glm::vec3(0.0f);
  const std::string anim = hero.a ? hero.a->currentState(0).fullName() : "";
  std::fprintf(stderr,
               "%7.2f hero (%.2f %.2f %.2f) yaw %.0f hp %d b%d w%d a%d/%d %s | %s (%.1f %.1f %.1f) d %.1f hp %d%s | wp "
               "(%.1f %.1f) f %.1f s %.1f %s\n",
               now_, at.x, at.y, at.z, hero.object().transform().eulerAngles().y, hero.currentHealth,
               static_cast<int>(hero.baseState), static_cast<int>(hero.weaponState), hero.maxArrowContains,
               hero.maxSurrikenContains, anim.c_str(), lastTarget_.c_str(), t.x, t.y, t.z, flatDistance(at, t),
               ai ? ai->currentHealth : -1, ai && (ai->isStartTracking || ai->isAlwaysTracking) ? " chasing" : "",
               waypoint_.x, waypoint_.z, forward_, side_, presses_.empty() ? "" : presses_.front().first.c_str());
}

// Arrow kills wanted, or any kills while the arrows last: a guard shot from afar never strikes back.
bool LevelBot::bowUseful() const {
  if (goal_.useBow) return wantsArrowKills();
  if (goal_.clearWay) return true;
  return !goal_.useShurikens && (goal_.kills > 0 || goal_.allGuards);
}

// Sword in hand, step in and strike.
void LevelBot::fight(kb::World& world, HeroCtrl& hero, kb::SceneObject& guard) {
  const glm::vec3 at = hero.object().transform().position();
  const glm::vec3 goal = guard.transform().position();
  const float distance = flatDistance(at, goal);
  if (distance < 15.0f) select(hero, static_cast<int>(Weapon::Sword));
  if (distance > kStrikeRange + 1.0f) {
    walkTo(world, at, goal);
    return;
  }
  waypoint_ = goal;
  moving_ = true;
  // In reach the thumb stays on the stick (let go, the camera orbits and the hero keeps his
  // facing). Too close it pulls back: a blade resting in the guard's body cuts him no more.
  forward_ = distance > kStepIn ? 0.6f : distance > kCloseIn ? kRestingThumb : -kBackOff;
  if (hero.weaponState == Weapon::Sword && hero.baseState == HeroCtrl::BaseState::Combat && distance < kStrikeRange)
    if (now_ >= nextStrike_) {
      // Held, the button carries the slash on into the next of the combo, as a player's thumb does.
      press("Punch", nextStrike_, kCombo + kReaction, kCombo);
      ++strikes_;
    }
}

// Stand, draw the bow, turn to where he will be when the arrow reaches him, loose. False when the
// shot is not on (too near or far, out of sight, above or below the arrow's flat flight).
bool LevelBot::shoot(kb::World& world, HeroCtrl& hero, kb::SceneObject& guard) {
  const glm::vec3 at = hero.object().transform().position();
  const glm::vec3 goal = guard.transform().position();
  const float distance = flatDistance(at, goal);
  // A walking guard is hit from nearer: the arrow leaves a second after the button.
  const glm::vec3 ahead = lead(guard, 1.0f + distance / 25.0f);
  const float range = glm::length(ahead - goal) > 0.5f ? kBowRangeMoving : kBowRange;
  if (distance > range || distance < kBowTooClose || std::fabs(goal.y - at.y) > 1.0f) return false;
  if (!inPlainSight(world, at + glm::vec3(0.0f, 1.45f, 0.0f), guard)) return false;
  waypoint_ = ahead;
  moving_ = true;
  forward_ = kRestingThumb;
  aim_ = Aim::Fine;
  select(hero, static_cast<int>(Weapon::Bow));
  if (hero.weaponState != Weapon::Bow || hero.baseState != HeroCtrl::BaseState::Combat) return true;
  const float error = wrap(yawTo(at, waypoint_) - hero.object().transform().eulerAngles().y);
  if (std::fabs(error) < 2.5f && now_ >= nextShot_) {
    press("Punch", nextShot_, 1.8);
    ++shots_;
  }
  return true;
}

// Shurikens fly from the bare hand: weapon put away, face him, throw.
bool LevelBot::throwAt(kb::World& world, HeroCtrl& hero, kb::SceneObject& guard) {
  const glm::vec3 at = hero.object().transform().position();
  const glm::vec3 goal = guard.transform().position();
  const float distance = flatDistance(at, goal);
  if (distance > kThrowRange || std::fabs(goal.y - at.y) > 1.0f) return false;
  if (!inPlainSight(world, at + glm::vec3(0.0f, 1.3f, 0.0f), guard)) return false;
  waypoint_ = lead(guard, 0.3f + distance / 25.0f);
  moving_ = true;
  forward_ = kRestingThumb;
  aim_ = Aim::Fine;
  select(hero, static_cast<int>(Weapon::None));
  if (hero.weaponState != Weapon::None || hero.baseState != HeroCtrl::BaseState::Base) return true;
  const float error = wrap(yawTo(at, waypoint_) - hero.object().transform().eulerAngles().y);
  if (std::fabs(error) < 3.0f && now_ >= nextThrow_) {
    press("Throw", nextThrow_, 0.8);
    ++throws_;
  }
  return true;
}

kb::SceneObject* LevelBot::nearestLookout(kb::World& world, const glm::vec3& at) const {
  kb::SceneObject* best = nullptr;
  float bestDistance = 1e9f;
  for (kb::SceneObject* g : world.findAllWithTag("Enemy")) {
    EnemyAI* ai = livingAI(*g);
    if (!ai || !ai->isLevelFailWhenCaught || ai->isArrowAndSurrikenAccepted) continue;
    const float d = glm::length(g->transform().position() - at);
    if (d < bestDistance) bestDistance = d, best = g;
  }
  return best;
}

kb::SceneObject* LevelBot::threat(kb::World& world, const glm::vec3& at, float range, bool outrunWaves) const {
  kb::SceneObject* best = nullptr;
  float bestDistance = 1e9f;
  for (kb::SceneObject* g : world.findAllWithTag("Enemy")) {
    EnemyAI* ai = livingAI(*g);
    if (!ai) continue;
    const glm::vec3 p = g->transform().position();
    if (std::fabs(p.y - at.y) > 2.5f) continue;
    const float d = flatDistance(p, at);
    const bool chasing = ai->isStartTracking || ai->isAlwaysTracking;
    if (outrunWaves && ai->isAlwaysTracking && d > kGuardReach) continue;
    if (((chasing && d < range) || d < std::min(range, 3.0f)) && d < bestDistance) bestDistance = d, best = g;
  }
  return best;
}

kb::SceneObject* LevelBot::nearestGuard(kb::World& world, const glm::vec3& at, bool missileTarget) const {
  kb::SceneObject* best = nullptr;
  float bestDistance = 1e9f;
  for (kb::SceneObject* g : world.findAllWithTag("Enemy")) {
    EnemyAI* ai = livingAI(*g);
    if (!ai || (missileTarget && ai->isArrowAndSurrikenAccepted)) continue;
    // Of the guards an arrow may take, the lookouts first: they end the level.
    const float d =
        glm::length(g->transform().position() - at) * (missileTarget && ai->isLevelFailWhenCaught ? 0.5f : 1.0f);
    if (d < bestDistance) bestDistance = d, best = g;
  }
  return best;
}

kb::SceneObject* LevelBot::nearestNamed(kb::World& world, const glm::vec3& at, const char* part) const {
  kb::SceneObject* best = nullptr;
  float bestDistance = 1e9f;
  for (const auto& o : world.objects()) {
    if (!o->activeInHierarchy() || o->name().find(part) == std::string::npos) continue;
    kb::Collider* c = o->getComponent<kb::Collider>();
    if (!c || !c->isTrigger()) continue;
    const float d = glm::length(o->transform().position() - at);
    if (d < bestDistance) bestDistance = d, best = o.get();
  }
  return best;
}

kb::SceneObject* LevelBot::nearestCheckpoint(kb::World& world, const glm::vec3& at) const {
  kb::SceneObject* best = nullptr;
  float bestDistance = 1e9f;
  for (Ring* r : world.findObjectsOfType<Ring>()) {
    if (!r->object().activeInHierarchy()) continue;
    const float d = glm::length(r->object().transform().position() - at);
    if (d < bestDistance) bestDistance = d, best = &r->object();
  }
  return best;
}

// The nearest guard still standing of those an open checkpoint waits for, as its objective names them.
kb::SceneObject* LevelBot::namedGuard(kb::World& world, const glm::vec3& at) const {
  kb::SceneObject* best = nullptr;
  float bestDistance = 1e9f;
  for (Ring* r : world.findObjectsOfType<Ring>())
    for (kb::SceneObject* g : r->guardsToKill) {
      if (!g || !g->activeInHierarchy() || !livingAI(*g)) continue;
      const float d = glm::length(g->transform().position() - at);
      if (d < bestDistance) bestDistance = d, best = g;
    }
  return best;
}

// An open checkpoint that opens another: the first link of a chained level.
kb::SceneObject* LevelBot::chainedCheckpoint(kb::World& world) const {
  for (Ring* r : world.findObjectsOfType<Ring>())
    if (r->object().activeInHierarchy() && r->nextRing) return &r->object();
  return nullptr;
}

// Nothing solid between the eye and the guard's chest but the hero and the guard themselves.
bool LevelBot::inPlainSight(kb::World& world, const glm::vec3& eye, const kb::SceneObject& guard) const {
  kb::PhysicsWorld* physics = kb::PhysicsWorld::of(world);
  if (!physics) return true;
  const HeroCtrl* hero = heroOf(world);
  const kb::SceneObject* heroObject = hero ? &hero->object() : nullptr;
  const glm::vec3 chest = guard.transform().position() + glm::vec3(0.0f, 1.2f, 0.0f);
  const auto hit = physics->linecast(eye, chest, kb::PhysicsWorld::kAllLayers, [&](const kb::Collider& c) {
    return !within(&c.object(), heroObject) && !within(&c.object(), &guard);
  });
  return !hit;
}

// Where a guard will stand in `seconds`, from where he stood at the last two decisions.
glm::vec3 LevelBot::lead(const kb::SceneObject& guard, float seconds) const {
  const glm::vec3 now = guard.transform().position();
  for (const auto& [g, before] : seenBefore_)
    if (g == &guard) {
      glm::vec3 v = (now - before) / kReaction;
      v.y = 0.0f;
      if (glm::length(v) < 4.0f) return now + v * seconds;
    }
  return now;
}

}  // namespace kbtest
