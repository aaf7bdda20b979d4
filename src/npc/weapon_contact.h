#pragma once
// The contact rule that guards and civilians share. A character's own strike collider (tagged
// "Weapon") touching the hero while the character plays a strike clip strikes the hero with that
// collider's PlayerWeapon; a flying missile (tagged "Weapon") touching the character is destroyed
// and its PlayerWeapon strikes the character. Call it from onCollisionEnter.
#include <optional>

#include <glm/glm.hpp>

namespace kb {
class Behaviour;
class ClipPlayer;
struct Collision;
}  // namespace kb

namespace weapon_contact {

struct Outcome {
  bool struckHero = false;  // a strike collider of `self` struck the hero
  bool missile = false;     // a missile struck `self` (and is gone at the end of the frame)
};

// `ani` may be null: such a character never strikes. The first eligible contact point strikes;
// the missile step runs whatever the first step found.
Outcome apply(kb::Behaviour& self, const kb::Collision& collision, const kb::ClipPlayer* ani);

// The strike step alone: the first contact point of a strike collider of the receiving side on
// the hero, while `ani` plays a strike clip, strikes him. Gives that point when it did.
std::optional<glm::vec3> strikeHero(const kb::Collision& collision, const kb::ClipPlayer* ani);
// The missile step alone: a flying missile touching `self` is destroyed and strikes it. True when
// it did. Call it only when the touch begins: the missile lingers until the end of the frame.
bool takeMissile(kb::Behaviour& self, const kb::Collision& collision);

// True while `ani` plays one of the strike clips ("punch01", "punch02", "kicking01", "kicking02",
// "sword01", "sword02").
bool isStriking(const kb::ClipPlayer& ani);

}  // namespace weapon_contact
