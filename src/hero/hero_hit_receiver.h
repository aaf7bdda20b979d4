#pragma once
// HeroHitReceiver: the hero's side of the weapon-hit rule. HeroCtrl implements it; PlayerWeapon
// finds it on the object tagged "Player" and passes half the weapon's power (rounded towards 0).
class HeroHitReceiver {
 public:
  virtual ~HeroHitReceiver() = default;
  virtual void GotHit(int hittingAmount) = 0;
};
