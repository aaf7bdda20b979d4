#pragma once
// Access to the hero's declared fields from state/, which lies below the hero's own code: the
// fields are found by name through the type registry, on the first component of the hero's
// object that declares them.
#include <optional>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

// Adds `amount` to the int field `field` of the hero (for example "maxSurrikenContains").
// Returns false when no component of `hero` declares such a field.
bool addToHeroStock(kb::SceneObject& hero, const std::string& field, int amount);
// Sets the int field `field` of the hero to `value`; false when no component declares it.
bool setHeroStock(kb::SceneObject& hero, const std::string& field, int value);

// The bool field `field` of the first component of `o` that declares one (a guard's "isDied",
// say, from below the guards' own code); empty when none does.
std::optional<bool> declaredBool(const kb::SceneObject& o, const std::string& field);

// Enables the first behaviour registered as `typeName` (or a type derived from it) on `root` or
// below it, inactive objects included; false when there is none.
bool enableBehaviourNamed(kb::SceneObject& root, const std::string& typeName);
// The same over every live root object of the world, for a behaviour kept outside the hero.
bool enableBehaviourNamed(kb::World& world, const std::string& typeName);
// The first behaviour registered as `typeName` (or derived from it) among the world's live root
// objects and their children, inactive ones included; null when there is none.
kb::Behaviour* findBehaviourNamed(kb::World& world, const std::string& typeName);
