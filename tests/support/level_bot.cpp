/*
 * Plays a level through the Input service alone, as a system called at the start of each frame.
 * beginFrame lifts what the previous frame put down, lets decide renew the plan every kReaction
 * seconds, then has steer turn the view and push the stick. decide leaves its plan in waypoint_,
 * moving_, forward_ and side_, and its button presses in presses_. All timers use unscaled time,
 * so a pause that stops game time does not hold up the taps that end it.
 */
#include "support/level_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen_locator.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/button.h"
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"
#include "npc/enemy_ai.h"
#include "state/game_constants.h"
#include "state/ring.h"

namespace kbtest {

namespace {

constexpr float kStrikeRange = 1.8f;    // sword reach, metres
constexpr float kCloseIn = 1.1f;        // a fighter steps in this close
constexpr float kBowRange = 28.0f;      // where the bow is worth drawing
constexpr float kBowTooClose = 4.0f;    // closer than this the sword is quicker
constexpr float kThumbDeadband = 4.0f;  // degrees of aim a thumb leaves alone
constexpr float kMaxTurn = 6.0f;        // degrees a frame at most (a quick swipe)

// The x difference comes first in atan2, so 0 degrees looks along +z and 90 along +x: a target 3 m
// away on +x gives 90.
float yawTo(const glm::vec3& from, const glm::vec3& to) {
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}
// Brings an angle into -180..180 so that turns take the short way: 350 becomes -10.
float wrap(float deg) {
  while (deg > 180.0f) deg -= 360.0f;
  while (deg < -180.0f) deg += 360.0f;
  return deg;
}
float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

HeroCtrl* heroOf(kb::World& world) {
  HeroCtrl* h = world.findObjectOfType<HeroCtrl>();
  return h && h->object().activeInHierarchy() ? h : nullptr;
}

}  // namespace

LevelBot::~LevelBot() {
  // The bot may outlive its world, so the pointer is followed only while that world is still the
  // current one.
  if (world_ && kb::World::currentOrNull() == world_) world_->removeSystem(this);
}

void LevelBot::install(kb::World& world) {
  world_ = &world;
  world.addSystem(this);
}

// Either unmet goal is enough. A Goal left at its defaults wants no kills, so the bot heads
// straight for a checkpoint.
bool LevelBot::wantsKills() const {
  return GameConstants::EnemyDiedCounter < goal_.kills || GameConstants::EnemyDiedByArrowCounter < goal_.arrowKills;
}

void LevelBot::tap(kb::World& world, kb::Input& in, const std::string& name) {
  kb::ScreenLocator* locator = world.service<kb::ScreenLocator>();
  // Decisions come every 0.25 s; the half-second gap keeps a button from being tapped again before
  // its panel has reacted.
  if (!locator || world.unscaledTime() < nextTap_) return;
  const kb::ScreenSpot spot = locator->locate(name);
  // A button that cannot be located uses up no waiting time, so the next decision may try again.
  if (!spot.centre) return;
  // Each tap has its own finger id, and the finger stays down until beginFrame lifts it in the
  // next frame.
  const int finger = nextFinger_++;
  in.touchBegin(finger, *spot.centre);
  fingers_.emplace_back(finger, *spot.centre);
  nextTap_ = world.unscaledTime() + 0.5;
  ++taps_;
}

// The panels a player answers: skip the cut scene, close the objective, resume a pause. True while
// one is in the way of play.
bool LevelBot::handlePanels(kb::World& world, kb::Input& in) {
  // Asked before the game state, so a visible skip button is answered whatever that state is.
  if (kb::SceneObject* skip = world.find("SkipButton"); skip && skip->activeInHierarchy()) {
    tap(world, in, "SkipButton");
    return true;
  }
  switch (GameConstants::currentGameState) {
    case GameState::GamePlay:
      return false;
    case GameState::LevelObjective:
      for (kb::Button* b : world.findObjectsOfType<kb::Button>())
        if (b->onClick == "HUD.HideLevelObjective" && b->object().activeInHierarchy()) {
          tap(world, in, b->object().name());
          break;
        }
      // Also true when no button was found: the panel still blocks play, so the bot waits.
      return true;
    case GameState::LevelPaused:
      tap(world, in, "ResumeButton");
      return true;
    default:
      return true;  // the level is over
  }
}

kb::SceneObject* LevelBot::nearestGuard(kb::World& world, const glm::vec3& from) const {
  kb::SceneObject* best = nullptr;
  float bestDistance = 1e9f;
  for (kb::SceneObject* g : world.findAllWithTag("Enemy")) {
    EnemyAI* ai = g->getComponent<EnemyAI>();
    if (!ai || ai->isDied) continue;
    // Distance in all three axes, so a guard on another floor counts as farther than flatDistance
    // would say.
    const float d = glm::length(g->transform().position() - from);
    if (d < bestDistance) bestDistance = d, best = g;
  }
  return best;
}

kb::SceneObject* LevelBot::nearestCheckpoint(kb::World& world, const glm::vec3& from) const {
  kb::SceneObject* best = nullptr;
  float bestDistance = 1e9f;
  for (Ring* r : world.findObjectsOfType<Ring>()) {
    // A ring that is not active is no target; with none active the result is null and decide
    // stands still.
    if (!r->object().activeInHierarchy()) continue;
    const float d = glm::length(r->object().transform().position() - from);
    if (d < bestDistance) bestDistance = d, best = &r->object();
  }
  return best;
}

void LevelBot::decide(kb::World& world, kb::Input& in) {
  // Cleared first, so that each early return below leaves the hero standing. side_ is kept until
  // its time runs out, because a sidestep spans several decisions.
  moving_ = false;
  forward_ = 0.0f;
  if (world.unscaledTime() >= sideUntil_) side_ = 0.0f;
  HeroCtrl* hero = heroOf(world);
  if (!hero || hero->isDied) return;
  if (handlePanels(world, in)) return;

  const glm::vec3 at = hero->object().transform().position();
  const double now = world.unscaledTime();
  // Recorded only when no panel is in the way, so entries are about 0.25 s of play apart. The
  // stuck test below and report() count on that spacing.
  trail_.push_back(at);
  lastHero_ = "base " + std::to_string(static_cast<int>(hero->baseState)) +
              (hero->rb && hero->rb->isKinematic() ? ", held still" : "") + ", stick " + std::to_string(hero->v);
  // A careful player heals once the health bar runs low and the heal pack is offered.
  if (hero->currentHealth < 40)
    if (kb::SceneObject* heal = world.find("HealPackButton"); heal && heal->activeInHierarchy())
      tap(world, in, "HealPackButton");
  kb::SceneObject* guard = wantsKills() ? nearestGuard(world, at) : nullptr;
  // Kills may still be wanted with no living guard left; the checkpoint is then the target.
  kb::SceneObject* target = guard ? guard : nearestCheckpoint(world, at);
  if (!target) return;
  lastTarget_ = target->name();
  const glm::vec3 goal = target->transform().position();
  const float distance = flatDistance(at, goal);

  if (guard) {
    const bool bowWanted = goal_.useBow && hero->maxArrowContains > 0 &&
                           GameConstants::EnemyDiedByArrowCounter < goal_.arrowKills && distance > kBowTooClose;
    if (bowWanted && distance < kBowRange) {
      // Stand, turn to him, and loose an arrow once the aim has settled.
      waypoint_ = goal;
      // Moving with no forward push: steer still has to run to turn the view, but the hero must
      // not walk.
      moving_ = true;
      forward_ = 0.0f;
      if (hero->weaponState != HeroCtrl::WeaponState::Bow) {
        if (now >= nextSelect_) presses_.push_back("SelectWeapon"), nextSelect_ = now + 0.8;
      } else if (now >= nextShot_ &&
                 std::fabs(wrap(yawTo(at, goal) - hero->object().transform().eulerAngles().y)) < 5.0f) {
        presses_.push_back("Punch");
        nextShot_ = now + 1.6;
        ++shots_;
      }
      return;
    }
    // The sword comes out on the way in, as a player draws it before the fight.
    if (hero->weaponState != HeroCtrl::WeaponState::Sword && distance < 15.0f && now >= nextSelect_) {
      presses_.push_back("SelectWeapon");
      nextSelect_ = now + 0.8;
    }
    // From 2.8 m he steps in at half push, strikes below 1.8 m with the sword out, and stops
    // advancing at 1.1 m. At 2 m he only walks, at 1.5 m he does both, at 1 m he strikes on the
    // spot.
    if (distance < kStrikeRange + 1.0f) {
      waypoint_ = goal;
      moving_ = true;
      forward_ = distance > kCloseIn ? 0.5f : 0.0f;
      if (hero->weaponState == HeroCtrl::WeaponState::Sword && distance < kStrikeRange && now >= nextStrike_) {
        presses_.push_back("Punch");
        nextStrike_ = now + 0.3;
        ++strikes_;
      }
      return;
    }
  }
  // Walk the navigation mesh towards the target: the first corner that is not underfoot.
  waypoint_ = goal;
  // Without a mesh, or with each corner within 0.8 m, the waypoint stays the target itself.
  if (kb::NavSystem* nav = kb::NavSystem::of(world); nav && nav->mesh()) {
    const kb::NavPath path = nav->mesh()->findPath(at, goal);
    lastPath_ = path.status == kb::NavPathStatus::Complete  ? "complete"
                : path.status == kb::NavPathStatus::Partial ? "partial"
                                                            : "no way";
    for (const glm::vec3& c : path.corners) {
      char buf[48];
      std::snprintf(buf, sizeof buf, " (%.1f %.1f %.1f)", c.x, c.y, c.z);
      lastPath_ += buf;
    }
    for (const glm::vec3& c : path.corners)
      if (flatDistance(c, at) > 0.8f) {
        waypoint_ = c;
        break;
      }
  }
  moving_ = true;
  forward_ = 1.0f;
  // Pushing on without getting anywhere (a corner, a crate's edge): a player steps aside and on.
  const std::size_t n = trail_.size();
  // Compares places six decisions apart, about 1.5 s; n > 6 keeps the index valid. Less than 0.3 m
  // in that time counts as stuck, and successive sidesteps alternate sides in case the first one
  // leads into the obstacle.
  if (now >= sideUntil_ && n > 6 && glm::length(trail_[n - 1] - trail_[n - 7]) < 0.3f) {
    side_ = (sidestepTurn_++ % 2 == 0) ? 1.0f : -1.0f;
    sideUntil_ = now + 0.75;
  }
}

// Every frame: the thumb on the pad turns the view towards the waypoint, the stick pushes on.
void LevelBot::steer(kb::World& world, kb::Input& in) {
  HeroCtrl* hero = heroOf(world);
  HeroCamera* camera = world.findObjectOfType<HeroCamera>();
  if (!hero || !camera || !moving_) {
    // A virtual axis keeps its last value, so standing still means writing zero.
    in.setVirtualAxis("Vertical", 0.0f, kb::InputSource::Script);
    in.setVirtualAxis("Horizontal", 0.0f, kb::InputSource::Script);
    return;
  }
  in.setVirtualAxis("Horizontal", side_, kb::InputSource::Script);
  // The view the player looks through: the hero camera's, else the main camera's object.
  const kb::SceneObject* mainCamera = world.find("MainCamera");
  const kb::Transform* view = camera->cam ? camera->cam : mainCamera ? &mainCamera->transform() : nullptr;
  const glm::vec3 look = view ? view->forward() : hero->object().transform().forward();
  const float viewYaw = glm::degrees(std::atan2(look.x, look.z));
  const float error = wrap(yawTo(hero->object().transform().position(), waypoint_) - viewYaw);
  float degrees = 0.0f;
  // An error of 3 degrees is left alone, while one of 90 is worked off at 6 degrees a frame.
  if (std::fabs(error) > kThumbDeadband) degrees = std::clamp(error, -kMaxTurn, kMaxTurn);
  const float perUnit = camera->xSpeed * 0.02f;
  // A camera speed of zero would divide by zero below.
  if (perUnit > 0.0f && degrees != 0.0f) {
    // Rounds to half units: if one unit turned 4 degrees, a wanted 5 degrees would be 1.25 units
    // and go out as 1.5.
    const float drag = std::round(degrees / perUnit * 2.0f) / 2.0f;  // a thumb moves in coarse steps
    in.addPadDrag({drag, 0.0f});
  }
  // More than 45 degrees off, the push drops to a fifth, so the hero turns nearly on the spot
  // instead of running a wide arc.
  const float v = std::fabs(error) < 45.0f ? forward_ : forward_ * 0.2f;
  in.setVirtualAxis("Vertical", v, kb::InputSource::Script);
}

void LevelBot::beginFrame(kb::World& world) {
  world_ = &world;
  kb::Input* in = world.service<kb::Input>();
  if (!in) return;
  // Releases come before decide, which refills both lists; each tap and press therefore lasts
  // exactly one frame.
  for (const auto& [finger, at] : fingers_) in->touchEnd(finger, at);
  fingers_.clear();
  for (const std::string& b : presses_) in->setVirtualButton(b, false, kb::InputSource::Script);
  presses_.clear();

  if (world.unscaledTime() >= nextDecision_) {
    // Counted from now and not from the missed time, so a long frame does not cause a burst of
    // decisions.
    nextDecision_ = world.unscaledTime() + kReaction;
    decide(world, *in);
    for (const std::string& b : presses_) in->setVirtualButton(b, true, kb::InputSource::Script);
  }
  steer(world, *in);
}

std::string LevelBot::report() const {
  std::string s = "target " + lastTarget_ + ", " + std::to_string(strikes_) + " strikes, " + std::to_string(shots_) +
                  " shots, " + std::to_string(taps_) + " taps; hero every 5 s:";
  // Every 20th entry at 0.25 s each gives the 5 s named in the heading.
  for (std::size_t i = 0; i < trail_.size(); i += 20) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (%.1f %.1f %.1f)", trail_[i].x, trail_[i].y, trail_[i].z);
    s += buf;
  }
  return s + "; last way: " + lastPath_ + "; hero: " + lastHero_;
}

}  // namespace kbtest
