#pragma once
// npc/: the castle guards. EnemyAI is a guard's whole behaviour: poses and patrols, noticing and
// chasing the hero on the navigation mesh, strikes at its own pace, taking hits, the health bar,
// blood, the five deaths and the caught sequence. Guards implement the hero's HitReceiver, so
// the weapon-hit rule reaches them without the hero knowing this folder; they read the hero's
// controller through HeroLink. Small rules that hang on random draws live in guard_rules.
// EnemyWaveController releases inactive guards in timed waves; ArrowEnemyDetector colours a zone
// by whether a guard is in it.
namespace kb {
class TypeRegistry;
}

// Registers EnemyAI, EnemyWaveController and ArrowEnemyDetector with their fields.
void registerNpcTypes(kb::TypeRegistry& registry);
