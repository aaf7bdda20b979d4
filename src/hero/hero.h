#pragma once
// hero/: the player character — the hero controller with its movement modes, melee moves,
// weapons, missiles, health and death — and the camera that follows him.
//
// The hero reaches the levels above him only through small interfaces declared here and
// implemented there: HitReceiver (a guard struck by a weapon), CivilianHitReceiver, and
// HeroHudLink (the HUD operations the hero calls). Strikes in both directions go through one
// rule, PlayerWeapon::WeaponAttack.
namespace kb {
class TypeRegistry;
}

// Registers every component type of the hero and its enumerations.
void registerHeroTypes(kb::TypeRegistry& registry);
