#pragma once
// SandboxDirector: the behaviour of the Sandbox scene, a small stage that shows the engine at work.
// Every `spawnEvery` seconds of game time it copies `crate` beside itself and destroys the copy
// `crateLifetime` seconds later; at `slowAt` it slows time to `slowScale` for `slowFor` seconds
// (waits stretch meanwhile); each spawn logs "Spawned:<n>" and, when a sound manager is present,
// requests effect slot `spawnSound` (its busy gate drops requests that come too soon).
#include "engine/core/core.h"

namespace app {

class SandboxDirector : public kb::Behaviour {
 public:
  const kb::Template* crate = nullptr;
  float spawnEvery = 0.5f;
  float crateLifetime = 1.5f;
  float slowAt = 3.0f;
  float slowFor = 2.0f;
  float slowScale = 0.5f;
  int spawnSound = 15;
  int spawned = 0;

  static void describe(kb::TypeBuilder<SandboxDirector>& t);
  void onStart() override;

 private:
  kb::Routine spawnLoop();
  kb::Routine slowMotion();
};

}  // namespace app
