#include "support/player_eyes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_hit.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/minimap/minimap.h"
#include "engine/ui/minimap/minimap_marker.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "hero/hero_ctrl.h"
#include "npc/enemy_ai.h"
#include "state/door.h"
#include "state/ring.h"
#include "support/level_bot_view.h"
#include "ui/hud/hud.h"

namespace kbtest {

using namespace botview;

namespace {

bool within(const kb::SceneObject* o, const kb::SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// The camera whose picture fills the screen: the enabled main perspective camera of an active object.
const kb::Camera* screenCamera(kb::World& world) {
  for (kb::Camera* c : world.findObjectsOfType<kb::Camera>())
    if (c->enabled() && c->isMain && !c->orthographic && c->object().activeInHierarchy()) return c;
  return nullptr;
}

std::optional<std::pair<int, int>> parseProgress(const std::string& s) {
  int done = 0, wanted = 0;
  char tail = 0;
  if (std::sscanf(s.c_str(), " %d / %d%c", &done, &wanted, &tail) >= 2 && wanted > 0) return std::pair{done, wanted};
  return std::nullopt;
}

}  // namespace

std::int64_t PlayerEyes::cellOf(const glm::vec3& p) {
  const auto x = static_cast<std::int64_t>(std::floor(p.x / kCell));
  const auto z = static_cast<std::int64_t>(std::floor(p.z / kCell));
  return (x + 100000) * 200000 + (z + 100000);
}

bool PlayerEyes::seen(const glm::vec3& p) const { return seenCells_.contains(cellOf(p)); }

bool PlayerEyes::seenNear(const glm::vec3& p) const {
  const std::int64_t c = cellOf(p);
  for (std::int64_t dx = -1; dx <= 1; ++dx)
    for (std::int64_t dz = -1; dz <= 1; ++dz)
      if (seenCells_.contains(c + dx * 200000 + dz)) return true;
  return false;
}

void PlayerEyes::look(kb::World& world, double now) {
  HeroCtrl* hero = heroOf(world);
  hero_ = hero ? &hero->object() : nullptr;
  haveView_ = false;
  if (const kb::Camera* cam = screenCamera(world)) {
    const kb::Transform& t = cam->object().transform();
    eye_ = t.position();
    forward_ = t.forward();
    right_ = t.right();
    up_ = t.up();
    tanHalfV_ = std::tan(glm::radians(cam->fieldOfView * 0.5f));
    tanHalfH_ = tanHalfV_ * 16.0f / 9.0f;
    haveView_ = true;
  }
  const glm::vec3 at = hero_ ? hero_->transform().position() : eye_;
  // What is remembered may have been destroyed since (a pick-up taken, a checkpoint done, a guard
  // cleared away): it is never touched again.
  live_.clear();
  for (const auto& o : world.objects()) live_.insert(o.get());
  for (SeenGuard& g : guards_)
    if (!live_.contains(g.guard)) g.fallen = true;
  for (SeenThing& t : checkpoints_) t.gone = t.gone || !live_.contains(t.object);
  // A pick-up that vanishes while the hero stands on it is his: the player knows he took it.
  for (SeenThing& t : pickUps_) {
    const bool vanished = !live_.contains(t.object) || !t.object->activeInHierarchy();
    if (!t.gone && vanished && flatDistance(t.at, at) < 3.5f)
      ++(t.name.find("Arrows") != std::string::npos ? arrowsTaken_ : shurikensTaken_);
    t.gone = t.gone || !live_.contains(t.object);
  }
  for (SeenThing& t : gates_) t.gone = t.gone || !live_.contains(t.object);
  readHud(world);
  if (!haveView_) return;
  lookAtGuards(world, now, at);
  lookAtThings(world, at);
  markSeenGround(world);
}

bool PlayerEyes::inView(const glm::vec3& p, float range) const {
  const glm::vec3 d = p - eye_;
  const float z = glm::dot(d, forward_);
  if (z < 0.3f || glm::length(d) > range) return false;
  return std::fabs(glm::dot(d, right_)) < z * tanHalfH_ && std::fabs(glm::dot(d, up_)) < z * tanHalfV_;
}

bool PlayerEyes::clearLine(kb::World& world, const glm::vec3& to, const kb::SceneObject* target) const {
  kb::PhysicsWorld* physics = kb::PhysicsWorld::of(world);
  if (!physics) return true;
  const auto hit = physics->linecast(eye_, to, kb::PhysicsWorld::kAllLayers, [&](const kb::Collider& c) {
    return !within(&c.object(), hero_) && !within(&c.object(), target);
  });
  return !hit;
}

SeenGuard& PlayerEyes::entry(const kb::SceneObject* g) {
  for (SeenGuard& s : guards_)
    if (s.guard == g) return s;
  guards_.push_back({});
  guards_.back().guard = g;
  guards_.back().name = g->name();
  return guards_.back();
}

void PlayerEyes::lookAtGuards(kb::World& world, double now, const glm::vec3& hero) {
  for (SeenGuard& s : guards_) s.onScreen = s.onMap = false;
  HUD* hud = world.findObjectOfType<HUD>();
  mapShown_ = hud && hud->isMapCamVisible && hud->controlsLayer() && hud->controlsLayer()->activeInHierarchy();
  for (kb::SceneObject* g : world.findAllWithTag("Enemy")) {
    if (!g->activeInHierarchy()) continue;
    const glm::vec3 p = g->transform().position();
    const EnemyAI* ai = g->getComponent<EnemyAI>();
    const bool onScreen =
        (inView(p + glm::vec3(0, 1.6f, 0), kSightRange) || inView(p + glm::vec3(0, 0.9f, 0), kSightRange)) &&
        (clearLine(world, p + glm::vec3(0, 1.6f, 0), g) || clearLine(world, p + glm::vec3(0, 0.9f, 0), g));
    const bool dot = mapShown_ && ai && ai->minimapMarker && ai->minimapMarker->activeInHierarchy() &&
                     std::fabs(p.x - hero.x) < kMapHalfSize && std::fabs(p.z - hero.z) < kMapHalfSize;
    if (!onScreen && !dot) continue;
    SeenGuard& s = entry(g);
    if (s.seenAt >= 0.0 && now - s.seenAt > 0.05 && now - s.seenAt < 1.0)
      s.velocity = (p - s.at) / static_cast<float>(now - s.seenAt);
    else if (now - s.seenAt >= 1.0)
      s.velocity = glm::vec3(0.0f);
    s.velocity.y = 0.0f;
    s.at = p;
    s.seenAt = now;
    s.onScreen = onScreen;
    s.onMap = dot;
    if (onScreen && ai) {
      s.fallen = ai->isDied;  // a player sees him fall
      s.shielded = ai->isArrowAndSurrikenAccepted;
    }
    if (!groundKnown_) groundY_ = hero.y, groundKnown_ = true;
    s.high = p.y - groundY_ > 2.5f;
    const glm::vec3 toHero = hero - p;
    const float d = flatDistance(hero, p);
    s.coming = !s.fallen && d > 0.5f &&
               glm::dot(glm::vec2(s.velocity.x, s.velocity.z), glm::vec2(toHero.x, toHero.z)) / d > 1.0f;
  }
  // A dot that went out near the hero, of a guard not in view: he has fallen.
  for (SeenGuard& s : guards_)
    if (!s.onScreen && !s.onMap && !s.fallen && live_.contains(s.guard) && mapShown_ &&
        std::fabs(s.at.x - hero.x) < kMapHalfSize - 2.0f && std::fabs(s.at.z - hero.z) < kMapHalfSize - 2.0f &&
        now - s.seenAt < 0.6) {
      const EnemyAI* ai = s.guard->getComponent<EnemyAI>();
      if (ai && ai->minimapMarker && !ai->minimapMarker->activeInHierarchy()) s.fallen = true;
    }
}

void PlayerEyes::note(std::vector<SeenThing>& list, const kb::SceneObject& o, bool gone) {
  for (SeenThing& t : list)
    if (t.object == &o) {
      t.at = o.transform().position();
      t.gone = gone;
      return;
    }
  if (!gone) list.push_back({&o, o.name(), o.transform().position(), false});
}

void PlayerEyes::lookAtThings(kb::World& world, const glm::vec3& hero) {
  for (Ring* r : world.findObjectsOfType<Ring>()) {
    const kb::SceneObject& o = r->object();
    const glm::vec3 p = o.transform().position() + glm::vec3(0, 1.0f, 0);
    if (o.activeInHierarchy() && inView(p, kCheckpointRange) && clearLine(world, p, &o)) note(checkpoints_, o, false);
  }
  // A gate is seen by its leaf and walked into at its trigger.
  for (Door* d : world.findObjectsOfType<Door>()) {
    const kb::SceneObject& o = d->object();
    if (!o.activeInHierarchy() || o.name() != "LockupGate") continue;
    std::optional<kb::Bounds> leaf, trigger;
    for (kb::Collider* c : o.getComponents<kb::Collider>()) {
      if (c->isTrigger() && !trigger) trigger = c->bounds();
      if (!c->isTrigger() && !leaf) leaf = c->bounds();
    }
    if (!leaf || !trigger) continue;
    const glm::vec3 p = leaf->center;
    if (inView(p, 40.0f) && clearLine(world, p, &o)) {
      note(gates_, o, false);
      for (SeenThing& t : gates_)
        if (t.object == &o) t.at = glm::vec3(trigger->center.x, o.transform().position().y, trigger->center.z);
    }
  }
  for (const auto& o : world.objects()) {
    const std::string& n = o->name();
    if (n.find("Arrows") == std::string::npos && n.find("Surrikens") == std::string::npos) continue;
    kb::Collider* c = o->getComponent<kb::Collider>();
    if (!c || !c->isTrigger()) continue;
    const glm::vec3 p = o->transform().position() + glm::vec3(0, 0.4f, 0);
    if (o->activeInHierarchy() && inView(p, 30.0f) && clearLine(world, p, o.get())) note(pickUps_, *o, false);
  }
  // What was known and is no longer there, seen from close by: taken or done.
  auto forget = [&](std::vector<SeenThing>& list) {
    for (SeenThing& t : list)
      if (!t.gone && live_.contains(t.object) && !t.object->activeInHierarchy() &&
          (flatDistance(t.at, hero) < 4.0f ||
           (inView(t.at + glm::vec3(0, 0.5f, 0), 30.0f) && clearLine(world, t.at + glm::vec3(0, 0.5f, 0), t.object))))
        t.gone = true;
  };
  forget(checkpoints_);
  forget(pickUps_);
}

void PlayerEyes::readHud(kb::World& world) {
  HUD* hud = world.findObjectOfType<HUD>();
  if (!hud) return;
  if (hud->playerHealthBar && hud->playerHealthBar->maxValue > 0.0f)
    health_ = hud->playerHealthBar->value() / hud->playerHealthBar->maxValue;
  // A counter shows only at times (its weapon drawn, a stock left): the last number read is kept.
  auto counter = [](const kb::Text* t, int& kept, int& takenRead, int taken) {
    if (t && t->object().activeInHierarchy() && !t->text.empty()) kept = std::atoi(t->text.c_str()), takenRead = taken;
  };
  counter(hud->arrowCounter, arrows_, arrowsTakenRead_, arrowsTaken_);
  counter(hud->surrikenCounter, shurikens_, shurikensTakenRead_, shurikensTaken_);
  throwShown_ = hud->throwBtn && hud->throwBtn->object().activeInHierarchy();
  if (hud->objectiveTxt && !hud->objectiveTxt->text.empty()) objective_ = hud->objectiveTxt->text;
  message_.clear();
  if (kb::SceneObject* strip = hud->messageStrip(); strip && strip->activeInHierarchy())
    for (kb::Text* t : world.findObjectsOfType<kb::Text>())
      if (t->object().activeInHierarchy() && within(&t->object(), strip)) message_ += t->text;
  progress_.reset();
  for (kb::Text* t : world.findObjectsOfType<kb::Text>())
    if (t->object().activeInHierarchy() && within(&t->object(), &hud->object()))
      if (auto p = parseProgress(t->text)) progress_ = p;
}

// Sight lines across the view at the eye's height and a little below mark the ground they cross.
void PlayerEyes::markSeenGround(kb::World& world) {
  kb::PhysicsWorld* physics = kb::PhysicsWorld::of(world);
  glm::vec3 flat(forward_.x, 0.0f, forward_.z);
  if (glm::length(flat) < 1e-3f) return;
  flat = glm::normalize(flat);
  const float halfH = std::atan(tanHalfH_);
  constexpr int kRays = 21;
  for (int i = 0; i < kRays; ++i) {
    const float a = -halfH + 2.0f * halfH * static_cast<float>(i) / (kRays - 1);
    const glm::vec3 dir(flat.x * std::cos(a) + flat.z * std::sin(a), 0.0f,
                        -flat.x * std::sin(a) + flat.z * std::cos(a));
    float reach = kSightRange;
    if (physics)
      if (auto hit = physics->raycast(eye_, dir, kSightRange, kb::PhysicsWorld::kAllLayers,
                                      [&](const kb::Collider& c) { return !within(&c.object(), hero_); })) {
        reach = hit->distance;
        wallCells_.insert(cellOf(hit->point + dir * 0.3f));
      }
    for (float s = 0.0f; s <= reach; s += kCell * 0.5f) seenCells_.insert(cellOf(eye_ + dir * s));
  }
}

std::vector<glm::vec3> PlayerEyes::frontier() const {
  std::vector<glm::vec3> out;
  for (std::int64_t c : seenCells_) {
    const std::int64_t x = c / 200000, z = c % 200000;
    // Open to the unseen: a neighbour neither seen nor where a sight line met a wall.
    auto open = [&](std::int64_t n) { return !seenCells_.contains(n) && !wallCells_.contains(n); };
    if (wallCells_.contains(c)) continue;
    const bool edge = open(c + 200000) || open(c - 200000) || open(c + 1) || open(c - 1);
    if (edge)
      out.emplace_back((static_cast<float>(x - 100000) + 0.5f) * kCell, eye_.y,
                       (static_cast<float>(z - 100000) + 0.5f) * kCell);
  }
  return out;
}

}  // namespace kbtest
