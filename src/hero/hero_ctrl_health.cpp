// HeroCtrl: what happens to the hero's body — strikes and the hit reaction, death and revival,
// the shield, and the trigger volumes recognised by their object names (his own swings meeting a
// guard are in hero_ctrl_melee.cpp).
#include <algorithm>
#include <string>

#include "audio/sound_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "hero/hero_ctrl.h"
#include "hero/hero_hud_link.h"
#include "hero/player_weapon.h"
#include "state/door.h"
#include "state/game_constants.h"
#include "state/ring.h"

namespace {

// Returns null when no template is set, so an effect may be left unassigned; a caller that uses
// the result has to test it first. The quaternion is the identity, so the copy spawns unrotated.
kb::SceneObject* spawnAt(const kb::Template* tmpl, const glm::vec3& position) {
  if (!tmpl) return nullptr;
  return kb::World::current().instantiate(*tmpl, position, glm::quat(1, 0, 0, 0));
}

// Effect requests of checkpoints and gates go to the shared sound manager.
const SoundSlotPlayer& sharedSoundManager() {
  // Built on the first call and reused after that. The manager is looked up at every play instead
  // of being captured, so a request made while there is none is simply dropped.
  static const SoundSlotPlayer play = [](int slot) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySound(slot);
  };
  return play;
}

}  // namespace

// --- strikes -------------------------------------------------------------------------------------

void HeroCtrl::GotHit(int hittingAmount) {
  if (isDied && isGotHit) return;
  // With the shield up the strike still starts the reaction routine, but the function returns
  // before any health, hurt count or blood is touched.
  const bool shielded = GameConstants::isShieldVisible;
  startRoutine(DeActiveActions());
  if (shielded) {
    if (a) {
      a->setTrigger("defendTig");
      a->setBool("defend", false);
    }
    return;
  }
  if (a) {
    a->setBool("isDied01", false);
    a->setBool("isDied02", false);
    a->setTrigger("gotHit");
    a->setBool("Attack1", false);
    a->setBool("Attack2", false);
  }
  playSound(12);
  ++hurtCount;
  // This has to be worked out before the subtraction below, because it records the health really
  // lost: a strike of 30 at health 20 stores 20, not 30.
  lastHurtAmount = std::min(hittingAmount, std::max(currentHealth, 0));
  // The local position taken as a world position: the hero is a root object in every scene.
  spawnAt(bloodParticle, transform().localPosition() + glm::vec3(0.0f, 1.25f, 0.0f));
  currentHealth -= hittingAmount;
  // Exactly zero is already death. The clamp keeps overkill from leaving a negative value, so 20 -
  // 30 ends as 0.
  if (currentHealth <= 0) {
    isDied = true;
    currentHealth = 0;
    GameConstants::currentGameState = GameState::LevelFailed;
    Died();
  }
}

// Death without a strike: the shield is not consulted, and the hurt counters and blood are left
// alone. The early return keeps repeated calls from playing the death again.
void HeroCtrl::fellBelowFloor() {
  if (isDied) return;
  isDied = true;
  currentHealth = 0;
  GameConstants::currentGameState = GameState::LevelFailed;
  Died();
}

// The reaction window lasts delayGotHit. The attack and defend flags are lowered at its end, so a
// swing or guard requested during the window does not outlive it.
kb::Routine HeroCtrl::DeActiveActions() {
  isGotHit = true;
  co_await delayGotHit;
  setBool("Attack1", false);
  setBool("Attack2", false);
  setBool("defend", false);
  isGotHit = false;
}

void HeroCtrl::Died() {
  playSound(13);
  if (rb) rb->setKinematic(true);
  const int n = world().random().range(0, 10000);
  // The remainder picks one of two death poses: 7341 % 2 + 1 gives "isDied02", 10 % 2 + 1 gives
  // "isDied01".
  setBool((std::string("isDied0") + std::to_string(n % 2 + 1)).c_str(), true);
}

// Moves him while the body is still kinematic from Died(), then hands it back to physics at the
// starting position. The revival flag stays up until offAliveStatus() lowers it 3 s later.
void HeroCtrl::ResetPlayerAllStates() {
  world().setTimeScale(1.0f);
  isDied = false;
  setBool("isRealive", true);
  transform().setLocalPosition(startingPosition);
  if (rb) rb->setKinematic(false);
  startRoutine(offAliveStatus());
}

kb::Routine HeroCtrl::offAliveStatus() {
  co_await kb::wait(3.0f);
  setBool("isRealive", false);
}

// --- shield --------------------------------------------------------------------------------------

void HeroCtrl::showShieldOnPlayer() {
  // Protection starts here, 2 s before the marker appears, so strikes are blocked for those 2 s
  // plus Shield_Time.
  GameConstants::isShieldVisible = true;
  spawnAt(shieldParticle, transform().localPosition());
  startRoutine(showShieldEffectOnPlayer());
}

kb::Routine HeroCtrl::showShieldEffectOnPlayer() {
  co_await kb::wait(2.0f);
  shield = spawnAt(shieldIndicator, transform().localPosition() + glm::vec3(0.0f, 1.12f, 0.0f));
  if (shield) shield->transform().setParent(&transform(), true);
  co_await kb::wait(GameConstants::Shield_Time);
  GameConstants::isShieldVisible = false;
  // The marker is forgotten once destroyed, so an overlapping shield's end cannot destroy it twice.
  if (shield) world().destroy(shield);
  shield = nullptr;
}

// --- triggers ------------------------------------------------------------------------------------

void HeroCtrl::onTriggerEnter(kb::Collider& other) {
  kb::SceneObject& o = other.object();
  // The first match wins. Names tested with find() only need to contain the word, so numbered
  // copies such as "Arrows (3)" count too.
  const std::string& name = o.name();
  if (name == "WaterTrigger") {
    if (!canSwim || baseState == BaseState::PhysX) return;
    distY = other.bounds().max().y;
    if (rb) {
      // Whatever speed he enters with is replaced by a steady sink of 5; with gravity left on,
      // that sink would keep growing.
      rb->setUseGravity(false);
      rb->setVelocity(glm::vec3(0.0f, -5.0f, 0.0f));
    }
    if (animCtrl.swim) {
      swapController(animCtrl.swim);
      startRoutine(JustHolster());
      baseState = BaseState::Swim;
    }
  } else if (name.find("Ring") != std::string::npos) {
    if (rb) rb->setKinematic(true);
    if (Ring* ring = o.getComponent<Ring>()) ring->checkNextState(&transform(), sharedSoundManager());
  } else if (name == "LockupGate") {
    if (Door* door = o.getComponent<Door>()) door->OpenDoor(sharedSoundManager());
  } else if (name == "HelpUs") {
    playVoice(4);
  } else if (name == "Climb") {
    // Climb zones may overlap: the button goes when the last one is left.
    if (++climbZonesInside == 1 && mHUD) mHUD->setClimbBtnVisible(true);
  } else if (name.find("Arrows") != std::string::npos) {
    // The collider goes off first so that the pickup cannot be collected again should the object
    // outlast this call.
    if (auto* sphere = o.getComponent<kb::SphereCollider>()) sphere->setEnabled(false);
    world().destroy(&o);
    maxArrowContains += 10;
    playSound(15);
  } else if (name.find("Surrikens") != std::string::npos) {
    if (auto* sphere = o.getComponent<kb::SphereCollider>()) sphere->setEnabled(false);
    world().destroy(&o);
    // Despite the name this is the running stock, not a limit: _Base() takes one off for each
    // throw.
    maxSurrikenContains += 10;
    playSound(15);
  }
}

void HeroCtrl::onTriggerExit(kb::Collider& other) {
  const std::string& name = other.object().name();
  if (name == "WaterTrigger") {
    if (!canSwim || baseState == BaseState::PhysX) return;
    distY = 0.0f;
    if (rb) rb->setUseGravity(true);
    if (animCtrl.baseC) {
      if (rb) rb->setDrag(baseDrag);
      swapController(animCtrl.baseC);
      baseState = BaseState::Base;
    }
  } else if (name == "Climb") {
    // The floor at zero matters for an exit without an entry: from -1 the next entry would count
    // to 0, not the 1 that shows the button.
    climbZonesInside = std::max(0, climbZonesInside - 1);
    if (climbZonesInside == 0 && mHUD) mHUD->setClimbBtnVisible(false);
  }
}
