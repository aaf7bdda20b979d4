// CivillionAI: the touch reaction (panic or the priest's blessing), contacts and the death.
#include <string>

#include "audio/sound_manager.h"
#include "engine/anim/clip_player.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/minimap/minimap_marker.h"
#include "hero/hero_ctrl.h"
#include "npc/civilian_rules.h"
#include "npc/civillion_ai.h"
#include "npc/guard_rules.h"
#include "npc/weapon_contact.h"
#include "state/game_constants.h"

namespace {
constexpr float kBlessingHeight = 0.656f;
constexpr int kDeathSound = 13;
}  // namespace

void CivillionAI::onTriggerEnter(kb::Collider& other) {
  // A body on the ground does not get up to panic.
  if (isDied || isTerrified || !other.object().compareTag("Player")) return;
  isTerrified = true;
  startRoutine(touchReaction(&other.object()));
}

kb::Routine CivillionAI::touchReaction(kb::SceneObject* hero) {
  if (nav) nav->speed = 0.0f;
  if (isPriest && !GameConstants::isShieldVisible) {
    if (ani) ani->crossFade("dua");
    if (shieldParticleEffect)
      world().instantiate(*shieldParticleEffect, transform().position() + glm::vec3(0.0f, kBlessingHeight, 0.0f),
                          glm::quat(1, 0, 0, 0));
    if (hero) faceTowards(hero->transform().position());
    co_await reactionDelay_;
    if (isDied) co_return;  // struck down while praying: no blessing, and the body stays
    // The hero is looked up again after the wait: only the live hero who touched him is blessed.
    if (kb::SceneObject* ninja = world().find("Ninja"); ninja && ninja == hero)
      if (auto* ctrl = ninja->getComponent<HeroCtrl>()) ctrl->showShieldOnPlayer();
    co_await reactionDelay_;
    world().destroy(&object());
    co_return;
  }
  if (isPriest) {
    co_await reactionDelay_;
  } else {
    if (ani) ani->crossFade("terrified");
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayVoiceOverSound(civilian_rules::panicVoice(isMale));
    co_await reactionDelay_;
  }
  if (!isDied) {
    if (const int count = wayPointCount(); count > 0) {
      wayPointIndex = (wayPointIndex + 1) % count;
      if (nav) nav->setDestination(wayPointPosition(wayPointIndex));
      startRunning();
    } else if (isTrackOnExitPoint) {
      startRunning();  // a released prisoner runs on to its way out
    }
  }
  isTerrified = false;
}

void CivillionAI::onCollisionEnter(const kb::Collision& collision) { weapon_contact::apply(*this, collision, ani); }

void CivillionAI::showDiedCivilion() {
  if (isDied || isSpared) return;
  isDied = true;
  if (nav) nav->stop();
  if (auto* box = getComponent<kb::BoxCollider>()) box->setEnabled(false);
  if (auto* sphere = getComponent<kb::SphereCollider>()) sphere->setEnabled(false);
  if (ani) ani->crossFade(guard_rules::deathClip(world().random().range(0, 10000)));
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySound(kDeathSound);
  if (reg) reg->setKinematic(true);
  // The fallen leave the minimap, as guards do.
  if (kb::Transform* mark = transform().find("MapMarker"))
    if (auto* marker = mark->object().getComponent<kb::MinimapMarker>()) marker->removeFromMap();
  kb::Log::write("Died:" + object().name());
}
