#pragma once
// HitReceiver: what a guard offers to the weapon-hit rule (PlayerWeapon). The guard's behaviour
// implements it; PlayerWeapon finds it on an object tagged "Enemy" by a cross-cast of the object's
// components, so the hero never includes the guard's code.
class HitReceiver {
 public:
  virtual ~HitReceiver() = default;
  // A strike of `healthReduce` points. `isDefend`: the strike may be parried; `isArrow`: it is
  // an arrow. Called at most once per accepted strike, from inside a contact callback or a step.
  virtual void GotHit(int healthReduce, bool isDefend, bool isArrow) = 0;
  // True while the guard carries a shield against missiles: arrows and shurikens are refused
  // (the guard's `isArrowAndSurrikenAccepted`).
  virtual bool refusesMissiles() const = 0;
  // False once the guard is dead: the hero's melee aim passes over him.
  virtual bool canBeStruck() const { return true; }
};
