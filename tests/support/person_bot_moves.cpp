// PersonBot's moves: fighting with the sword, shooting and throwing a few degrees off, and
// exploring the ground it has not seen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_system.h"
#include "hero/hero_ctrl.h"
#include "support/level_bot_view.h"
#include "support/person_bot.h"

namespace kbtest {

using namespace botview;
using Weapon = HeroCtrl::WeaponState;

namespace {

char buf[160];

float pathLength(const glm::vec3& from, const kb::NavPath& path) {
  float length = 0.0f;
  glm::vec3 last = from;
  for (const glm::vec3& c : path.corners) length += glm::length(c - last), last = c;
  return length;
}

}  // namespace

// How each missile goes off: the bow is drawn in the fighting stance and loosed with the strike
// button, shurikens fly from empty hands with the throw button.
struct PersonBot::Missile {
  const char* verb;
  Weapon weapon;
  HeroCtrl::BaseState stance;
  float tolerance;  // degrees off the aimed point at which the thumb lets go
  const char* button;
  double pause;  // before the next
  const char* act;
};

constexpr PersonBot::Missile kArrow{.verb = "aiming at",
                                    .weapon = Weapon::Bow,
                                    .stance = HeroCtrl::BaseState::Combat,
                                    .tolerance = 2.5f,
                                    .button = "Punch",
                                    .pause = 1.8,
                                    .act = ", loose"};
constexpr PersonBot::Missile kShuriken{.verb = "throwing at",
                                       .weapon = Weapon::None,
                                       .stance = HeroCtrl::BaseState::Base,
                                       .tolerance = 3.0f,
                                       .button = "Throw",
                                       .pause = 0.8,
                                       .act = ", throw"};

// Sword in hand, step in and strike.
void PersonBot::fight(kb::World& world, HeroCtrl& hero, const SeenGuard& guard) {
  const glm::vec3 at = hero.object().transform().position();
  const float distance = flatDistance(at, guard.at);
  if (distance < 15.0f) select(hero, static_cast<int>(Weapon::Sword));
  if (distance > kStrikeRange + 1.0f || std::fabs(guard.at.y - at.y) > 1.5f) {
    goTo(world, at, guard.at, "closing on " + guard.name);
    return;
  }
  waypoint_ = guard.at;
  moving_ = true;
  // In reach the thumb stays on the stick (let go, the camera orbits and the hero keeps his
  // facing); too close it pulls back.
  forward_ = distance > kStepIn ? 0.6f : distance > kCloseIn ? kRestingThumb : -kBackOff;
  std::snprintf(buf, sizeof buf, "fighting %s d %.1f%s", guard.name.c_str(), distance,
                guard.onScreen ? "" : " (unseen)");
  doing_ = buf;
  if (hero.weaponState == Weapon::Sword && hero.baseState == HeroCtrl::BaseState::Combat && distance < kStrikeRange &&
      now_ >= nextStrike_) {
    // Held, the button carries the slash on into the next of the combo.
    press("Punch", nextStrike_, kCombo + kReactionMin, kCombo);
    ++strikes_;
    doing_ += ", strike";
  }
}

// Stand, draw the bow, turn to where he will be, loose with a few degrees of error. False when the
// shot is not on (out of view, too near or far, above or below the arrow's flat flight).
bool PersonBot::shoot(kb::World&, HeroCtrl& hero, const SeenGuard& guard) {
  newAim(guard);
  const glm::vec3 at = hero.object().transform().position();
  const float distance = flatDistance(at, guard.at);
  const bool walking = glm::length(guard.velocity) > 0.5f;
  const float range = walking ? kBowRangeMoving : kBowRange;
  if (!guard.onScreen || distance > range || distance < kBowTooClose || std::fabs(guard.at.y - at.y) > 1.0f)
    return false;
  const glm::vec3 ahead = guard.at + guard.velocity * (1.0f + distance / 25.0f);
  waypoint_ = aimed(at, ahead);
  return release(hero, guard, distance, kArrow, nextShot_, shots_);
}

// Shurikens fly from the bare hand: weapon put away, face him, throw.
bool PersonBot::throwAt(kb::World&, HeroCtrl& hero, const SeenGuard& guard) {
  newAim(guard);
  const glm::vec3 at = hero.object().transform().position();
  const float distance = flatDistance(at, guard.at);
  if (!guard.onScreen || distance > kThrowRange || std::fabs(guard.at.y - at.y) > 1.0f) return false;
  waypoint_ = aimed(at, guard.at + guard.velocity * (0.3f + distance / 25.0f));
  return release(hero, guard, distance, kShuriken, nextThrow_, throws_);
}

// The missile's weapon in hand, turned to the aimed point within the release's tolerance and its
// pause over: the button goes, and the next one is aimed afresh. True: the shot is on.
bool PersonBot::release(HeroCtrl& hero, const SeenGuard& guard, float distance, const Missile& m, double& next,
                        int& count) {
  moving_ = true;
  forward_ = kRestingThumb;
  aim_ = Aim::Fine;
  select(hero, static_cast<int>(m.weapon));
  std::snprintf(buf, sizeof buf, "%s %s d %.1f err %.1f", m.verb, guard.name.c_str(), distance, aimError_);
  doing_ = buf;
  if (hero.weaponState != m.weapon || hero.baseState != m.stance) return true;
  const glm::vec3 at = hero.object().transform().position();
  const float error = wrap(yawTo(at, waypoint_) - hero.object().transform().eulerAngles().y);
  if (std::fabs(error) < m.tolerance && now_ >= next) {
    press(m.button, next, m.pause);
    ++count;
    doing_ += m.act;
    drawAimError();
  }
  return true;
}

// Each shot, and each new mark, is aimed afresh: a few degrees off, as a thumb lands.
void PersonBot::newAim(const SeenGuard& guard) {
  if (guard.guard == aimedAt_) return;
  aimedAt_ = guard.guard;
  drawAimError();
}

void PersonBot::drawAimError() {
  std::normal_distribution<float> spread(0.0f, kAimError);
  aimError_ = std::clamp(spread(rng_), -2.0f * kAimError, 2.0f * kAimError);
}

// Standing still, the view swept round.
void PersonBot::lookRound(const glm::vec3& at) {
  lookRoundYaw_ += 40.0f;
  const float a = glm::radians(lookRoundYaw_);
  waypoint_ = at + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * 10.0f;
  moving_ = true;
  forward_ = 0.0f;
  doing_ = "looking round";
}

// To the edge of the seen ground, ahead of the start by preference, then a look round there.
void PersonBot::explore(kb::World& world, const glm::vec3& at) {
  if (now_ < lookRoundUntil_) {
    lookRound(at);
    return;
  }
  const std::size_t n = trail_.size();
  // Stuck: no headway over the last 30 looks of this walk (the look round before it not counted).
  const bool stuck = n > exploreFrom_ + 30 && glm::length(trail_[n - 1] - trail_[n - 31]) < 1.0f;
  if (exploring_ && flatDistance(at, exploreGoal_) > 2.0f && !stuck) {
    goTo(world, at, exploreGoal_, "exploring to");
    return;
  }
  if (exploring_) {
    explored_.push_back(exploreGoal_);
    exploring_ = false;
    lookRoundUntil_ = now_ + 3.0;
    lookRound(at);
    return;
  }
  kb::NavSystem* nav = kb::NavSystem::of(world);
  if (!nav || !nav->mesh()) return lookRound(at);
  std::vector<std::pair<float, glm::vec3>> spots;
  for (const glm::vec3& f : eyes_.frontier()) {
    if (flatDistance(f, at) < 4.0f) continue;
    bool done = false;
    for (const glm::vec3& e : explored_) done = done || flatDistance(e, f) < 6.0f;
    if (auto w = noWayUntil_.find(PlayerEyes::cellOf(f)); w != noWayUntil_.end() && now_ < w->second) done = true;
    if (done) continue;
    spots.emplace_back(flatDistance(f, at) - 0.7f * glm::dot(f - start_, startForward_), f);
  }
  std::sort(spots.begin(), spots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  float best = 1e9f;
  glm::vec3 goal{0.0f};
  int tried = 0;
  for (const auto& [score, f] : spots) {
    if (tried >= 16) break;
    // The seen ground is a map without heights: a spot is looked for at the hero's own height
    // and, from up on a wall, down on the level's ground too.
    auto p = nav->mesh()->nearestPoint(glm::vec3(f.x, at.y, f.z), {1.5f, 4.0f, 1.5f});
    if (!p && std::fabs(at.y - eyes_.groundHeight()) > 3.0f)
      p = nav->mesh()->nearestPoint(glm::vec3(f.x, eyes_.groundHeight(), f.z), {1.5f, 4.0f, 1.5f});
    if (!p || flatDistance(*p, f) > 2.0f || !eyes_.seenNear(*p)) continue;
    ++tried;
    const kb::NavPath path = nav->mesh()->findPath(at, *p);
    if (path.status != kb::NavPathStatus::Complete) {
      noWayUntil_[PlayerEyes::cellOf(f)] = now_ + kNoWayPause;
      continue;
    }
    // The way there over seen ground only: a player walks where he has looked.
    bool known = true;
    for (const glm::vec3& c : path.corners) known = known && eyes_.seenNear(c);
    // No known way there yet: passed over for a while, so that the spots behind it get their turn.
    if (!known) {
      noWayUntil_[PlayerEyes::cellOf(f)] = now_ + kNoWayPause;
      continue;
    }
    const float s = pathLength(at, path) - 0.7f * glm::dot(*p - start_, startForward_);
    if (s < best) best = s, goal = *p;
  }
  // Nothing new within reach by known ways: the seen spot farthest from where it has been.
  if (best > 1e8f && explored_.size() > 3) {
    explored_.erase(explored_.begin(), explored_.begin() + static_cast<long>(explored_.size() / 2));
  }
  if (best > 1e8f) {
    lookRoundUntil_ = now_ + 3.0;
    lookRound(at);
    return;
  }
  exploring_ = true;
  exploreGoal_ = goal;
  exploreFrom_ = trail_.size();
  goTo(world, at, goal, "exploring to");
}

}  // namespace kbtest
