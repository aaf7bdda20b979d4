/*
 * Turns one collision into up to two strikes: the character's on the hero, and a missile's on the
 * character. Both steps end in a PlayerWeapon's WeaponAttack, given the victim's transform. apply
 * runs both, while strikeHero and takeMissile can be called singly.
 */
#include "npc/weapon_contact.h"

#include "engine/anim/clip_player.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "hero/player_weapon.h"

namespace weapon_contact {

namespace {
const char* const kStrikeClips[] = {"punch01", "punch02", "kicking01", "kicking02", "sword01", "sword02"};
}

bool isStriking(const kb::ClipPlayer& ani) {
  for (const char* clip : kStrikeClips)
    if (ani.isPlaying(clip)) return true;
  return false;
}

std::optional<glm::vec3> strikeHero(const kb::Collision& collision, const kb::ClipPlayer* ani) {
  kb::SceneObject* other = collision.object;
  if (!other || !other->compareTag("Player") || !ani || !isStriking(*ani)) return std::nullopt;
  for (const kb::ContactPoint& cp : collision.contacts) {
    // Contacts of the body itself are passed over, and so is a weapon collider without a
    // PlayerWeapon; the search goes on to the next point.
    if (!cp.thisCollider || !cp.thisCollider->object().compareTag("Weapon")) continue;
    if (auto* weapon = cp.thisCollider->object().getComponent<PlayerWeapon>()) {
      weapon->WeaponAttack(&other->transform());
      return cp.point;
    }
  }
  return std::nullopt;
}

bool takeMissile(kb::Behaviour& self, const kb::Collision& collision) {
  kb::SceneObject* other = collision.object;
  if (!other || !other->compareTag("Weapon") || other->isDestroyed()) return false;
  // Destroying only marks the missile until the frame ends, so its PlayerWeapon can still be read
  // below.
  self.world().destroy(other);
  if (auto* weapon = other->getComponent<PlayerWeapon>()) weapon->WeaponAttack(&self.transform());
  return true;
}

Outcome apply(kb::Behaviour& self, const kb::Collision& collision, const kb::ClipPlayer* ani) {
  Outcome out;
  out.struckHero = strikeHero(collision, ani).has_value();
  out.missile = takeMissile(self, collision);
  return out;
}

}  // namespace weapon_contact
