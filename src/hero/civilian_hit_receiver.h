#pragma once
// CivilianHitReceiver: what a civilian offers to the weapon-hit rule. A civilian dies from any
// accepted strike; PlayerWeapon finds the receiver on an object tagged "Civillion". A strike on a
// dead civilian's body is ignored and not counted.
class CivilianHitReceiver {
 public:
  virtual ~CivilianHitReceiver() = default;
  virtual void showDiedCivilion() = 0;
  virtual bool isDeadCivilion() const = 0;
};
