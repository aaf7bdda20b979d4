#include "hero/hero.h"

#include "engine/core/type_registry.h"
#include "hero/player_weapon.h"

void registerHeroTypes(kb::TypeRegistry& registry) {
  registry.addEnum<PlayerWeapon::Weapon>(
      "PlayerWeapon.Weapon", {"Left_Hand", "Right_Hand", "Left_Leg", "Right_Leg", "Arrow", "Surriken", "Sword", "Sheild"});
  registry.add<PlayerWeapon>("PlayerWeapon");
}
