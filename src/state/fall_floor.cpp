/*
 * Gives a level a lower limit and reports the hero's fall past it. ensure settles the height,
 * onStart looks up the hero and its FallVictim once, and fixedUpdate compares positions until the
 * single report is made.
 */
#include "state/fall_floor.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "state/fall_victim.h"
#include "state/game_constants.h"

namespace {
// Triggers are skipped because they hold nothing up. If no solid collider is found, lowest keeps
// the caller's starting value, which ensure uses as its sign of an empty level.
void lowestCollider(kb::SceneObject& o, float& lowest) {
  for (auto& c : o.components())
    if (auto* col = dynamic_cast<kb::Collider*>(c.get()); col && !col->isTrigger())
      lowest = std::min(lowest, col->bounds().min().y);
  for (kb::Transform* child : o.transform().children()) lowestCollider(child->object(), lowest);
}
}  // namespace

void FallFloor::describe(kb::TypeBuilder<FallFloor>& t) { t.field("height", &FallFloor::height); }

FallFloor& FallFloor::ensure(kb::SceneObject& level) {
  if (auto* own = level.getComponent<FallFloor>()) return *own;
  float lowest = std::numeric_limits<float>::max();
  lowestCollider(level, lowest);
  auto& floor = level.addComponent<FallFloor>();
  // A lowest point of -3 puts the floor at -13; a level without solid colliders gets -10.
  floor.height = (lowest == std::numeric_limits<float>::max() ? 0.0f : lowest) - kDepthBelowLevel;
  return floor;
}

void FallFloor::onStart() {
  hero_ = world().find("Ninja");
  if (!hero_) return;
  for (auto& c : hero_->components())
    if ((victim_ = dynamic_cast<FallVictim*>(c.get()))) break;
}

void FallFloor::fixedUpdate() {
  if (fallen_ || !victim_ || hero_->isDestroyed()) return;
  if (GameConstants::currentGameState != GameState::GamePlay) return;
  if (hero_->transform().position().y >= height) return;
  // Set before the callback, so later steps cannot report the same fall again.
  fallen_ = true;
  char line[64];
  std::snprintf(line, sizeof line, "FallFloor: %.1f", static_cast<double>(height));
  kb::Log::write(line);
  victim_->fellBelowFloor();
}
