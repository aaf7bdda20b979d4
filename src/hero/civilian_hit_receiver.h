#pragma once
// CivilianHitReceiver: what a civilian offers to the weapon-hit rule. A civilian dies from any
// accepted strike; PlayerWeapon finds the receiver on an object tagged "Civillion".
class CivilianHitReceiver {
 public:
  virtual ~CivilianHitReceiver() = default;
  virtual void showDiedCivilion() = 0;
};
