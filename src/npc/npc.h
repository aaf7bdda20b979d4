#pragma once
// npc/: the castle guards. EnemyAI is a guard's whole behaviour: poses and patrols, noticing and
// chasing the hero on the navigation mesh, strikes at its own pace, taking hits, the health bar,
// blood, the five deaths and the caught sequence. Guards implement the hero's HitReceiver, so
// the weapon-hit rule reaches them without the hero knowing this folder; they read the hero's
// controller through HeroLink. Small rules that hang on random draws live in guard_rules.
// EnemyWaveController releases inactive guards in timed waves; ArrowEnemyDetector colours a zone
// by whether a guard is in it. Civilians (CivillionAI) wander, panic, leave their cell or bless
// the hero, and die through CivilianHitReceiver; spectators (ChangeCivillionAnimations) face the
// hero and cheer. Guards and civilians share the contact rule in weapon_contact.
namespace kb {
class TypeRegistry;
}

// Registers EnemyAI, EnemyWaveController, ArrowEnemyDetector, CivillionAI and
// ChangeCivillionAnimations with their fields.
void registerNpcTypes(kb::TypeRegistry& registry);
