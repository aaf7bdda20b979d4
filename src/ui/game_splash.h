#pragma once
// GameSplash: the splash scene's controller. On its start it plays the video named `videoName`
// (a deployment setting of that name unless the scene sets one; empty: none) full screen on
// black, cancelled by a touch, a click or a key, and then, 0.01 s later, loads the scene named by
// currentScene directly. Our video player does not hold the game while it plays, so the splash
// waits for the video's end before it counts the 0.01 s.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

class GameSplash : public kb::Behaviour {
 public:
  GameSplash();
  std::string videoName;

  void onStart() override;
  kb::Routine LoadNextScene();

  static void describe(kb::TypeBuilder<GameSplash>& t);
};
