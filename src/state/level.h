#pragma once
// Level setup and objectives: LevelLoader builds the chosen level in the gameplay scene, Door is
// a level's lockable gate, Ring is an objective checkpoint that judges the level (its rules are
// in ring_verdict.h), ChallengeGroup wakes what a level holds back for the challenges. This folder sits below the hero
// and the guards, so these classes reach them through tags, names and declared fields only, and take sounds as a
// SoundSlotPlayer.
namespace kb {
class TypeRegistry;
}

// Registers LevelLoader, LevelStock, LevelHint, Door, FallFloor, Ring and ChallengeGroup with their fields, and binds
// Ring's "setLevelCompleteState" for clip events.
void registerLevelTypes(kb::TypeRegistry& registry);
