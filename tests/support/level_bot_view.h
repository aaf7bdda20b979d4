#pragma once
// What LevelBot reads off the screen, and the measures of a player's hand it keeps to.
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "hero/hero_ctrl.h"
#include "npc/enemy_ai.h"

namespace kbtest::botview {

constexpr float kStrikeRange = 1.9f;      // sword reach, metres
constexpr float kStepIn = 1.75f;          // farther than this a fighter steps in
constexpr float kCloseIn = 1.35f;         // nearer than this he steps back
constexpr float kGuardReach = 3.0f;       // an armed guard strikes from 2.5 m: a runner meets one nearer
constexpr float kBackOff = 0.3f;          // the stick pulled back that far
constexpr float kCombo = 1.2f;            // seconds the attack button is held for a sword combo
constexpr float kDefendRange = 9.0f;      // a guard running at the hero from this close is fought
constexpr float kBowRange = 24.0f;        // where an arrow is worth loosing at a guard standing still
constexpr float kBowRangeMoving = 14.0f;  // and at one walking
constexpr float kRestingThumb = 0.05f;    // the stick barely pushed: the hero turns with the view
constexpr float kBowTooClose = 5.0f;      // closer than this the arrow has no time: the sword
constexpr float kStandOff = 8.0f;         // a shooter stops this far from a guard who has not seen him
constexpr float kThrowRange = 12.0f;      // a shuriken's useful reach
constexpr float kDashDistance = 15.0f;    // a checkpoint this near is run for, the goal met
constexpr int kFullQuiver = 10;           // arrows a player stops picking up at
constexpr float kPickUpDetour = 10.0f;    // how far off the way a pick-up is fetched
constexpr float kThumbDeadband = 4.0f;    // degrees of view a walking thumb leaves alone
constexpr float kMaxTurn = 6.0f;          // degrees a frame at most (a quick swipe)
constexpr float kAimDeadband = 1.5f;      // degrees an aiming thumb leaves alone
constexpr float kAimMaxTurn = 2.0f;       // degrees a frame while aiming
constexpr float kLowHealth = 0.45f;       // share of the health bar at which a player heals

inline float yawTo(const glm::vec3& from, const glm::vec3& to) {
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}
inline float wrap(float deg) {
  while (deg > 180.0f) deg -= 360.0f;
  while (deg < -180.0f) deg += 360.0f;
  return deg;
}
inline float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

inline HeroCtrl* heroOf(kb::World& world) {
  HeroCtrl* h = world.findObjectOfType<HeroCtrl>();
  return h && h->object().activeInHierarchy() ? h : nullptr;
}

// A guard on screen and standing (not fallen, not yet come).
inline EnemyAI* livingAI(kb::SceneObject& g) {
  if (!g.activeInHierarchy()) return nullptr;
  EnemyAI* ai = g.getComponent<EnemyAI>();
  return ai && !ai->isDied ? ai : nullptr;
}
inline kb::SceneObject* livingGuard(kb::World& world) {
  for (kb::SceneObject* g : world.findAllWithTag("Enemy"))
    if (livingAI(*g)) return g;
  return nullptr;
}

}  // namespace kbtest::botview
