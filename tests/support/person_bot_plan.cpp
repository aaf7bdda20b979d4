// PersonBot's decisions: what it makes of what it has seen, in order of a player's priorities.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "hero/hero_ctrl.h"
#include "state/game_constants.h"
#include "support/level_bot_view.h"
#include "support/person_bot.h"

namespace kbtest {

using namespace botview;
using Weapon = HeroCtrl::WeaponState;

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "2 more arrow kills": the number before "more", else 0.
int missingFrom(const std::string& text) {
  const std::size_t more = text.find(" more");
  if (more == std::string::npos) return 0;
  std::size_t b = more;
  while (b > 0 && std::isdigit(static_cast<unsigned char>(text[b - 1]))) --b;
  return b < more ? std::atoi(text.substr(b, more - b).c_str()) : 0;
}

char buf[160];

}  // namespace

PersonBot::Intent PersonBot::readIntent() const {
  const std::string o = lower(eyes_.objective());
  Intent i;
  i.bow = o.find("arrow") != std::string::npos;
  i.shurikens = o.find("shuriken") != std::string::npos;
  i.walls = o.find("wall") != std::string::npos;
  i.killAll = o.find("kill them all") != std::string::npos || o.find("all of guards") != std::string::npos ||
              o.find("all guards and") != std::string::npos;
  // A hint naming a weapon "to eliminate them" asks for kills with it.
  i.kills = i.killAll || i.bow || i.shurikens;
  return i;
}

bool PersonBot::wantsKills(const Intent& intent) const {
  if (auto p = eyes_.progress()) return p->first < p->second;
  int fallen = 0;
  for (const SeenGuard& g : eyes_.guards()) fallen += g.fallen;
  if (toldNotYet_) return notYetMissing_ <= 0 || fallen - killsAtNotYet_ < notYetMissing_;
  return intent.kills;
}

bool PersonBot::lost(const SeenGuard& g) const { return std::find(lost_.begin(), lost_.end(), g.guard) != lost_.end(); }

void PersonBot::think(kb::World& world, kb::Input& in) {
  eyes_.look(world, now_);
  HeroCtrl* hero = heroOf(world);
  if (!hero || hero->isDied) {
    doing_ = "down";
    return;
  }
  // The opening is watched (a newcomer sees the flight over the level); its skip button only if it
  // lingers. The objective is read and closed; it coming back at a checkpoint means "not yet".
  const GameState state = GameConstants::currentGameState;
  if (kb::SceneObject* skip = world.find("SkipButton"); skip && skip->activeInHierarchy()) {
    if (skipSeenAt_ < 0.0) skipSeenAt_ = now_;
    if (now_ - skipSeenAt_ > 20.0) tap(world, in, "SkipButton");
    doing_ = "watching the opening";
    return;
  }
  skipSeenAt_ = -1.0;
  if (state == GameState::LevelObjective) {
    if (!wasObjective_ && objectiveSeenOnce_) {
      toldNotYet_ = true;
      notYetMissing_ = missingFrom(eyes_.message());
      killsAtNotYet_ = 0;
      for (const SeenGuard& g : eyes_.guards()) killsAtNotYet_ += g.fallen;
      notYetAt_ = now_;
    }
    wasObjective_ = true;
    if (now_ - (notYetAt_ > 0 ? notYetAt_ : 0.0) > 1.5 || !objectiveSeenOnce_)
      for (kb::Button* b : world.findObjectsOfType<kb::Button>())
        if (b->onClick == "HUD.HideLevelObjective" && b->object().activeInHierarchy()) {
          tap(world, in, b->object().name());
          break;
        }
    doing_ = toldNotYet_ ? "reading the checkpoint's answer" : "reading the objective";
    return;
  }
  if (wasObjective_) objectiveSeenOnce_ = true;
  wasObjective_ = false;
  if (state == GameState::LevelPaused) {
    tap(world, in, "ResumeButton");
    doing_ = "resuming";
    return;
  }
  if (state != GameState::GamePlay) {
    // The outcome read, the window is closed (the run ends).
    if (overAt_ < 0.0) overAt_ = now_;
    if (now_ - overAt_ > 2.0) world.quit();
    doing_ = "level over";
    return;
  }
  // A careful player keeps the minimap on: its dots show the guards about.
  if (!eyes_.mapShown())
    if (kb::SceneObject* map = world.find("MapButton"); map && map->activeInHierarchy() && mapTaps_ < 3) {
      tap(world, in, "MapButton");
      ++mapTaps_;
    }

  const glm::vec3 at = hero->object().transform().position();
  if (!started_) {
    start_ = at;
    const glm::vec3 f = hero->object().transform().forward();
    startForward_ = glm::length(glm::vec2(f.x, f.z)) > 0.1f ? glm::normalize(glm::vec3(f.x, 0.0f, f.z)) : startForward_;
    started_ = true;
  }
  trail_.push_back(at);
  for (const SeenGuard& g : eyes_.guards())
    if (g.onScreen || g.onMap) std::erase(lost_, g.guard);
  const Intent intent = readIntent();

  // A careful player heals once the health bar runs low and the heal pack is offered.
  if (eyes_.health() < kLowHealth)
    if (kb::SceneObject* heal = world.find("HealPackButton"); heal && heal->activeInHierarchy() && now_ >= nextTap_)
      tap(world, in, "HealPackButton");

  // A quiver or stand just taken counts as some in hand until its counter shows how many.
  const int arrows = eyes_.arrowsUnread() ? std::max(eyes_.arrows(), 1) : eyes_.arrows();
  const int shurikens = eyes_.shurikensUnread() ? std::max(eyes_.shurikens(), 1) : eyes_.shurikens();
  // Arrows in the quiver are loosed at a guard coming from afar, hint or not, except where the
  // hint wants shurikens.
  const bool bow = arrows > 0 && (intent.bow || !intent.shurikens);
  // The shuriken counter shows only once the hands are emptied: while it reads none, a look at it
  // now and then, before anything else on a shuriken level (the weapon button round to empty hands; a press acts one
  // reaction later).
  if (intent.shurikens && shurikens == 0 && (lookStage_ != 0 || now_ >= nextCounterLook_)) {
    doing_ = "looking at the shuriken counter";
    const bool empty = hero->weaponState == Weapon::None && hero->baseState == HeroCtrl::BaseState::Base;
    if (lookStage_ == 0) {
      lookStage_ = empty ? 1 : 2;
      if (empty && now_ >= nextSelect_) press("SelectWeapon", nextSelect_, 1.3);
    } else if (lookStage_ == 1 && !empty) {
      lookStage_ = 2;
    } else if (lookStage_ == 2 && empty) {
      lookStage_ = 0;
      nextCounterLook_ = now_ + 8.0;
    }
    if (lookStage_ == 2) select(*hero, static_cast<int>(Weapon::None));
    if (lookStage_ != 0) return;
  }
  // The count the HUD shows is met: on to the checkpoint, fighting only a guard in reach.
  const auto progress = eyes_.progress();
  const bool countMet = progress && progress->first >= progress->second;
  if (const SeenGuard* g = threat(at, countMet ? kStrikeRange + 0.6f : kDefendRange)) {
    target_ = g->name;
    if (!g->shielded && bow && shoot(world, *hero, *g)) return;
    // Shurikens picked up on the way fly once the quiver is empty, from out of a sword's reach.
    const bool spare = arrows == 0 && flatDistance(at, g->at) > kStrikeRange + 1.5f;
    if (!g->shielded && shurikens > 0 && (intent.shurikens || spare) && throwAt(world, *hero, *g)) return;
    fight(world, *hero, *g);
    return;
  }
  // The weapon the hint names needs its ammunition: arrows seen lying near are picked up.
  if (intent.bow && arrows < kFullQuiver)
    if (const SeenThing* p = nearestPickUp(at, "Arrows");
        p && (arrows == 0 || flatDistance(at, p->at) < (arrows < 5 ? 25.0f : 12.0f))) {
      goTo(world, at, p->at, "fetching " + p->name);
      return;
    }
  if (intent.shurikens && shurikens == 0) {
    if (const SeenThing* p = nearestPickUp(at, "Surrikens")) {
      goTo(world, at, p->at, "fetching " + p->name);
      return;
    }
    // Nothing to fill it seen: a checkpoint may hand them out (the armoury's rack).
    if (const SeenThing* cp = nearestCheckpoint(at)) {
      goTo(world, at, cp->at, "for shurikens to checkpoint " + cp->name);
      return;
    }
  }
  // Guards on the walls come first where the objective says so: shot from their own walk.
  if (intent.walls && arrows > 0)
    if (const SeenGuard* g = nearestAlive(at, true, true, false); g && g->high) {
      target_ = g->name;
      if (g->onScreen && shoot(world, *hero, *g)) return;
      goTo(world, at, g->at, "going for " + g->name + " on the wall");
      return;
    }
  if (wantsKills(intent)) {
    const bool missile = bow || (intent.shurikens && shurikens > 0);
    if (const SeenGuard* g = nearestAlive(at, missile, intent.walls, false)) {
      target_ = g->name;
      if (g->onScreen && bow && shoot(world, *hero, *g)) return;
      if (g->onScreen && missile && intent.shurikens && shurikens > 0 && throwAt(world, *hero, *g)) return;
      // Sought where he was last seen: not there, he is lost until seen again.
      if (!g->onScreen && !g->onMap && flatDistance(at, g->at) < 3.0f) {
        lost_.push_back(g->guard);
        doing_ = "lost " + g->name;
        return;
      }
      if (!missile || flatDistance(at, g->at) < kStrikeRange + 1.0f) {
        fight(world, *hero, *g);
      } else if (g->onScreen && bow && glm::length(g->velocity) > 0.5f && g->coming) {
        // One walking this way is let come into the bow's reach: the shooter holds his ground.
        waypoint_ = g->at;
        moving_ = true;
        forward_ = 0.0f;
        doing_ = "letting " + g->name + " come";
      } else {
        goTo(world, at, g->at, "going for " + g->name);
      }
      return;
    }
    // Nobody known is left and the checkpoint said not yet: look for more before asking again.
    if (toldNotYet_ && now_ - notYetAt_ > 60.0) toldNotYet_ = false;
    if (toldNotYet_ || !nearestCheckpoint(at)) {
      if (!tryGate(world, at)) explore(world, at);
      return;
    }
  }
  if (const SeenThing* cp = nearestCheckpoint(at)) {
    goTo(world, at, cp->at, "to checkpoint " + cp->name);
    return;
  }
  if (tryGate(world, at)) return;
  explore(world, at);
}

// A gate seen and not yet tried: a player walks into it to see whether it opens.
bool PersonBot::tryGate(kb::World& world, const glm::vec3& at) {
  for (const SeenThing& g : eyes_.gates()) {
    if (g.gone || std::find_if(gatesTried_.begin(), gatesTried_.end(),
                               [&](const glm::vec3& p) { return flatDistance(p, g.at) < 1.0f; }) != gatesTried_.end())
      continue;
    if (flatDistance(at, g.at) < 2.0f) {
      gatesTried_.push_back(g.at);
      continue;
    }
    goTo(world, at, g.at, "trying the gate");
    return true;
  }
  return false;
}

void PersonBot::goTo(kb::World& world, const glm::vec3& at, const glm::vec3& goal, const std::string& what) {
  walkTo(world, at, goal);
  std::snprintf(buf, sizeof buf, " (%.1f %.1f %.1f) d %.1f", goal.x, goal.y, goal.z, flatDistance(at, goal));
  doing_ = what + buf;
}

const SeenGuard* PersonBot::threat(const glm::vec3& at, float range) const {
  const SeenGuard* best = nullptr;
  float bestDistance = 1e9f;
  for (const SeenGuard& g : eyes_.guards()) {
    if (g.fallen || lost(g) || now_ - g.seenAt > 1.5 || std::fabs(g.at.y - at.y) > 2.5f) continue;
    const float d = flatDistance(g.at, at);
    if (((g.coming && d < range) || d < std::min(range, 3.0f)) && d < bestDistance) bestDistance = d, best = &g;
  }
  return best;
}

const SeenGuard* PersonBot::nearestAlive(const glm::vec3& at, bool missileTarget, bool highFirst,
                                         bool onScreenOnly) const {
  const SeenGuard* best = nullptr;
  float bestDistance = 1e9f;
  for (const SeenGuard& g : eyes_.guards()) {
    if (g.fallen || lost(g) || (missileTarget && g.shielded) || (onScreenOnly && !g.onScreen)) continue;
    const float d = glm::length(g.at - at) * (highFirst && g.high ? 0.5f : 1.0f);
    if (d < bestDistance) bestDistance = d, best = &g;
  }
  return best;
}

const SeenThing* PersonBot::nearestCheckpoint(const glm::vec3& at) const {
  const SeenThing* best = nullptr;
  float bestDistance = 1e9f;
  for (const SeenThing& t : eyes_.checkpoints()) {
    const float d = glm::length(t.at - at);
    if (!t.gone && d < bestDistance) bestDistance = d, best = &t;
  }
  return best;
}

const SeenThing* PersonBot::nearestPickUp(const glm::vec3& at, const char* part) const {
  const SeenThing* best = nullptr;
  float bestDistance = 1e9f;
  for (const SeenThing& t : eyes_.pickUps()) {
    const float d = glm::length(t.at - at);
    if (!t.gone && t.name.find(part) != std::string::npos && d < bestDistance) bestDistance = d, best = &t;
  }
  return best;
}

}  // namespace kbtest
