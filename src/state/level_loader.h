#pragma once
// LevelLoader: builds the level chosen in the game state when the gameplay scene comes up. On
// creation it places the hero at the level's start point (child `currentLevel` of
// `playerPositionForEachLevel`, position and facing), enables his camera, wakes his object and
// instantiates the level's template at the origin (the copy lives until the scene goes), then
// builds the navigation mesh from it. A level without a FallFloor of its own gets one below its
// lowest collider.
//
// A level number without a template or a start point is a fault of the scene data, and a level
// without a checkpoint (an object whose name holds "Ring", with a Ring and a trigger collider,
// active or waiting to be chained) a fault of the level's template: the set-up throws
// kb::DataError naming the file or the field.
#include <vector>

#include "engine/core/core.h"

class LevelLoader : public kb::Behaviour {
 public:
  std::vector<const kb::Template*> levelsArray;         // level templates, by level number
  kb::Transform* currentPlayer = nullptr;               // the hero, kept inactive by the scene
  kb::Transform* playerPositionForEachLevel = nullptr;  // child n is the start of level n

  static void describe(kb::TypeBuilder<LevelLoader>& t);
  void onCreate() override;

  // The level copy made at set-up (null before it, or when the scene had no template).
  kb::SceneObject* level() const { return level_; }

 private:
  kb::SceneObject* level_ = nullptr;
};
