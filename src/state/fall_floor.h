#pragma once
// FallFloor: the floor under a level. A hero who falls past `height` (world y, metres) dies and the
// level fails, so no edge the level left open lets him fall for ever. The loader gives every level
// one (level data may carry its own on the level's root); it checks the hero each fixed step while
// the game state is GamePlay.
#include "engine/core/core.h"

class FallVictim;

class FallFloor : public kb::Behaviour {
 public:
  float height = -20.0f;  // the hero's origin below this fails the level

  // How far below the lowest collider of a level the loader puts a floor it adds.
  static constexpr float kDepthBelowLevel = 10.0f;

  static void describe(kb::TypeBuilder<FallFloor>& t);
  void onStart() override;
  void fixedUpdate() override;

  // The floor of `level`: its own FallFloor, else a new one `kDepthBelowLevel` below the lowest
  // collider at or below it (switched-off objects too), or below y 0 when it holds none.
  static FallFloor& ensure(kb::SceneObject& level);

 private:
  kb::SceneObject* hero_ = nullptr;
  FallVictim* victim_ = nullptr;
  bool fallen_ = false;
};
