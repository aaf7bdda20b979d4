#pragma once
// PlayerWeapon: the weapon-hit rule. It sits on every collider that can strike (a guard's hands,
// feet, sword and shield, the hero's arrows and shurikens). The contact handler of the struck
// side calls WeaponAttack with the struck object; the rule picks the power by weapon kind, keeps
// the missile counters and dispatches by the struck object's tag to the guard, the hero (half
// power) or a civilian.
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace kb {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace kb

class PlayerWeapon : public kb::Behaviour {
 public:
  enum class Weapon { Left_Hand = 0, Right_Hand, Left_Leg, Right_Leg, Arrow, Surriken, Sword, Sheild };

  // What one weapon kind does to whatever it strikes.
  struct Strike {
    int power = 0;
    bool isDefend = false;  // may be parried
    bool isArrow = false;
  };
  // The strike of a weapon kind; nothing for a value outside the enumeration.
  static std::optional<Strike> strikeOf(Weapon w);

  static constexpr const char* kArrowShieldWarning = "Warning! They have shield, You can't kill him with arrows.";
  static constexpr const char* kSurrikenShieldWarning = "Warning! They have shield, You can't kill him with surriken.";

  Weapon currentWeapon = Weapon::Left_Hand;

  // The weapon-hit rule; `pTransform` is the struck object. Null, or a dead civilian, does nothing.
  void WeaponAttack(kb::Transform* pTransform);
  // Delivers a strike by the struck object's tag: "Enemy", "Player" (half power, rounded towards
  // zero), "Civillion"; any other tag takes nothing.
  void AttackEffect(kb::Transform* pTransform, int pHittingPower, bool isDefend, bool isArrow);

  static void describe(kb::TypeBuilder<PlayerWeapon>& t);

 private:
  // Missiles on a guard with a missile shield are refused with a warning.
  bool refusedByShield(kb::Transform& target, const char* warning) const;
  // A dead civilian's body takes nothing, and the strike is not counted.
  bool struckDeadCivilian(kb::Transform& target) const;
};
