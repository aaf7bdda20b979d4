/*
 * Colours a mesh renderer from trigger contacts: each trigger callback picks a colour through
 * shown and passes it to paintIfGuard, which applies it only for a guard's collider. No count of
 * guards inside is kept, so the latest contact decides the colour.
 */
#include "npc/arrow_enemy_detector.h"

#include "engine/core/data_error.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "state/palette_colour.h"

namespace {
constexpr const char* kGuardTag = "Enemy";
}

void ArrowEnemyDetector::describe(kb::TypeBuilder<ArrowEnemyDetector>& t) {
  t.field("green", &ArrowEnemyDetector::green).field("red", &ArrowEnemyDetector::red);
}

void ArrowEnemyDetector::onCreate() {
  renderer_ = getComponent<kb::MeshRenderer>();
  if (!renderer_)
    throw kb::DataError("ArrowEnemyDetector on \"" + object().name() + "\": the object has no MeshRenderer to colour");
}

void ArrowEnemyDetector::onTriggerEnter(kb::Collider& other) { paintIfGuard(other, shown(green, "detector_guard_in")); }
void ArrowEnemyDetector::onTriggerStay(kb::Collider& other) { paintIfGuard(other, shown(green, "detector_guard_in")); }
void ArrowEnemyDetector::onTriggerExit(kb::Collider& other) { paintIfGuard(other, shown(red, "detector_guard_left")); }

glm::vec4 ArrowEnemyDetector::shown(const glm::vec4& own, const char* role) {
  if (!colourSafePalette()) return own;
  // A role without a palette colour falls back to the object's own colour.
  glm::vec4 c = safeColour(role).value_or(own);
  c.a = own.a;  // the zone stays as see-through as its data makes it
  return c;
}

// The colour is chosen before the tag is tested, so a contact that is no guard costs a lookup but
// paints nothing.
void ArrowEnemyDetector::paintIfGuard(const kb::Collider& other, const glm::vec4& colour) {
  if (other.object().tag() == kGuardTag && renderer_) renderer_->setColor(colour);
}
