#pragma once
// The engine as the game runs it: every component type registered, and a World with the data
// folder, physics, navigation, animation, UI assets, audio, input and the UI system installed.
// The program, benchmarks and tests share this one assembly.
#include <string>

namespace kb {
class Input;
class World;
}  // namespace kb

namespace app {

struct EngineSetup {
  std::string dataDir;       // empty: GameApp::defaultDataDir()
  bool soundDevice = false;  // the device back end (windowed runs); else silent
  float masterVolume = 1.0f;
};

// Every component type and enumeration of the engine and the game (idempotent).
void registerAllTypes();
// True while a level is being played (a HUD in the world and the state GamePlay): the hero reads
// the controls then, menus do not, and a captured pointer may stay captured.
bool inPlay(kb::World& world);
// Installs the modules into `world`; they live as long as it. Returns the world's Input.
kb::Input& installEngine(kb::World& world, const EngineSetup& setup = {});

}  // namespace app
