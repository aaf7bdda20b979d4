// HeroCtrl: melee. A strike turns the hero to the guard in front of him (the soft aim) and holds
// him facing that guard while the swing lasts; a swing that touches a guard's live strike collider
// strikes that guard once, whether the touch begins during the swing or was there before it.
#include <algorithm>
#include <cmath>

#include "engine/core/portable_math.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "hero/hero_ctrl.h"
#include "hero/hit_receiver.h"
#include "hero/player_weapon.h"

namespace {

constexpr float kAimTurnRate = 900.0f;  // degrees per second: a quarter turn in 0.1 s
constexpr double kAimHold = 0.5;        // seconds a press holds the aim before his swing shows

bool isAttacking(const kb::AnimatorStateInfo& st) { return st.isTag("Attack1") || st.isTag("Attack2"); }

float yawOf(const glm::vec3& v) { return glm::degrees(kb::pmath::atan2(v.x, v.z)); }

}  // namespace

int HeroCtrl::softAimPick(const glm::vec3& from, const glm::vec3& facing, const std::vector<glm::vec3>& candidates,
                          float reach, float coneDegrees) {
  glm::vec2 f(facing.x, facing.z);
  if (glm::length(f) < 1e-4f) return -1;
  f = glm::normalize(f);
  const float cosCone = kb::pmath::cos(glm::radians(coneDegrees));
  int best = -1;
  float bestDistance = 0.0f;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const glm::vec2 d(candidates[i].x - from.x, candidates[i].z - from.z);
    const float distance = glm::length(d);
    if (distance > reach) continue;
    if (distance > 1e-3f && glm::dot(d / distance, f) < cosCone) continue;
    if (best < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

void HeroCtrl::aimStrike() {
  std::vector<kb::Transform*> guards;
  std::vector<glm::vec3> at;
  for (kb::SceneObject* o : world().findAllWithTag("Enemy")) {
    auto* guard = o->getComponent<HitReceiver>();
    if (!guard || !guard->canBeStruck()) continue;
    guards.push_back(&o->transform());
    at.push_back(o->transform().position());
  }
  const int pick = softAimPick(hero->position(), hero->forward(), at, meleeAimReach, meleeAimCone);
  meleeTarget = pick >= 0 ? guards[static_cast<std::size_t>(pick)] : nullptr;
  aimHeldUntil_ = world().time() + kAimHold;
}

void HeroCtrl::meleeStep() {
  const bool attacking = isAttacking(st);
  // A swing is one pass of an attack state: another state, or the same one begun again.
  if (!attacking || st.state != swingState_ || st.normalizedTime < swingTime_) struckThisSwing_.clear();
  swingState_ = attacking ? st.state : nullptr;
  swingTime_ = st.normalizedTime;

  if (!meleeTarget) return;
  const bool onGround = baseState == BaseState::Base || baseState == BaseState::Combat;
  bool live = false;
  if (onGround && (attacking || world().time() < aimHeldUntil_))
    for (kb::SceneObject* o : world().findAllWithTag("Enemy"))
      if (&o->transform() == meleeTarget) {
        auto* guard = o->getComponent<HitReceiver>();
        live = guard && guard->canBeStruck();
        break;
      }
  if (!live) {
    meleeTarget = nullptr;
    return;
  }
  glm::vec3 to = meleeTarget->position() - hero->position();
  to.y = 0.0f;
  if (glm::length(to) < 1e-3f) return;
  float delta = std::fmod(yawOf(to) - yawOf(hero->forward()) + 540.0f, 360.0f) - 180.0f;
  const float most = kAimTurnRate * world().deltaTime();
  delta = std::clamp(delta, -most, most);
  hero->setRotation(kb::pmath::angleAxis(glm::radians(delta), glm::vec3(0.0f, 1.0f, 0.0f)) * hero->rotation());
}

void HeroCtrl::onCollisionEnter(const kb::Collision& collision) { meleeContact(collision); }
void HeroCtrl::onCollisionStay(const kb::Collision& collision) { meleeContact(collision); }

void HeroCtrl::meleeContact(const kb::Collision& collision) {
  kb::SceneObject* guard = collision.object;
  if (!guard || !guard->compareTag("Enemy") || !isAttacking(st)) return;
  if (std::find(struckThisSwing_.begin(), struckThisSwing_.end(), guard) != struckThisSwing_.end()) return;
  for (const kb::ContactPoint& contact : collision.contacts) {
    kb::Collider* other = contact.otherCollider;
    if (!other || !other->object().compareTag("Weapon")) continue;
    if (auto* weapon = other->object().getComponent<PlayerWeapon>()) {
      struckThisSwing_.push_back(guard);
      if (hitSpark) world().instantiate(*hitSpark, contact.point, glm::quat(1, 0, 0, 0));
      weapon->WeaponAttack(&guard->transform());
      return;
    }
  }
}
