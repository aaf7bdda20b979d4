#pragma once
// HeroHitReceiver: the hero's side of the weapon-hit rule. HeroCtrl implements it; PlayerWeapon
// finds it on the object tagged "Player" and passes half the weapon's power (rounded towards 0).
#include <glm/glm.hpp>

class HeroHitReceiver {
 public:
  virtual ~HeroHitReceiver() = default;
  virtual void GotHit(int hittingAmount) = 0;
  // Where the strike that follows comes from (the striking collider's position), told just before
  // GotHit; the hurt feedback points at it.
  virtual void struckFrom(const glm::vec3& /*position*/) {}
};
