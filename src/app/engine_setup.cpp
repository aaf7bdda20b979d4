/*
 * Turns an empty world into one the game can run in. The component types go into a process-wide
 * registry first, then the data folder, the simulation modules, audio, input and interface are
 * installed into the given world, which shares ownership of what it adopts. Bindings are settled
 * before Input is installed, and menu focus comes last, with a gate that asks the play-state test
 * whether menus may take the keys.
 */
#include "app/engine_setup.h"

#include <filesystem>
#include <memory>

#include "app/focus_mute.h"
#include "app/game_app.h"
#include "app/sandbox_director.h"
#include "audio/sound_manager.h"
#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/path_lookup.h"
#include "engine/core/translation.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/data/data.h"
#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render.h"
#include "engine/ui/minimap/minimap_types.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_focus.h"
#include "engine/ui/ui_system.h"
#include "hero/hero.h"
#include "npc/npc.h"
#include "state/game_constants.h"
#include "state/level.h"
#include "ui/cutscene/cut_scenes.h"
#include "ui/hud/hud.h"
#include "ui/scene_chain.h"
#include "ui/settings/settings_types.h"

namespace app {

void registerAllTypes() {
  // The flag belongs to the process, not to a world, so a second world built in the same process
  // reuses the registry already filled.
  static bool done = false;
  if (done) return;
  done = true;
  kb::TypeRegistry& reg = kb::TypeRegistry::instance();
  kb::registerPhysicsTypes(reg);
  kb::registerNavTypes(reg);
  kb::registerAnimTypes(reg);
  kb::registerAudioTypes(reg);
  kb::registerRenderTypes(reg);
  kb::registerUiTypes(reg);
  kb::registerMinimapTypes(reg);
  registerGameAudioTypes(reg);
  registerLevelTypes(reg);
  registerHeroTypes(reg);
  registerNpcTypes(reg);
  registerSceneChainTypes(reg);
  registerSettingsTypes(reg);
  registerHudTypes(reg);
  registerCutSceneTypes(reg);
  reg.add<SandboxDirector>("SandboxDirector");
  reg.addEnum<GameState>("GameState", {"GamePlay", "LevelCompleted", "LevelFailed", "LevelPaused", "LevelObjective"});
}

bool inPlay(kb::World& world) {
  // Testing the state first spares the tag search whenever the game is paused, failed or
  // completed.
  if (GameConstants::currentGameState != GameState::GamePlay) return false;
  // The tag alone is not enough: an object tagged HUD without the HUD component does not count.
  for (kb::SceneObject* o : world.findAllWithTag("HUD"))
    if (o->getComponent<HUD>()) return true;
  return false;
}

kb::Input& installEngine(kb::World& world, const EngineSetup& setup) {
  registerAllTypes();
  const std::string dataDir = setup.dataDir.empty() ? GameApp::defaultDataDir() : setup.dataDir;
  kb::installData(world, dataDir);
  kb::Translation::searchBeside(dataDir);
  // Module systems are adopted: they go after the world's last object.
  world.adopt(std::make_shared<kb::PhysicsWorld>(world));
  world.adopt(std::make_shared<kb::NavSystem>(world));
  kb::installAnimation(world);
  kb::registerUiAssets(world.assets());
  kb::AudioOptions audio;
  // A silent run still installs a mixer, only with the Null output, so the installation path is
  // the same for both.
  audio.output = setup.soundDevice ? kb::AudioOptions::Output::Device : kb::AudioOptions::Output::Null;
  audio.masterVolume = setup.masterVolume;
  world.adopt(std::shared_ptr<kb::AudioMixer>(kb::installAudio(world, audio)));
  auto input = world.adopt(std::make_shared<kb::Input>());
  const std::string bindings = dataDir + "/input/bindings.json";
  const kb::PathLookup found = kb::lookUpPath(bindings);
  // A path that cannot be looked up stops the setup with a DataError, while a bindings file that
  // is simply absent leaves Input with the bindings it already has.
  if (!found.fault.empty()) throw kb::DataError(kb::pathFault(bindings, found));
  if (found.exists()) input->setBindings(kb::InputBindings::load(bindings));
  input->install(world);
  world.adopt(std::make_shared<kb::UiSystem>())->install(world);
  world.addSystem(world.adopt(std::make_shared<FocusMute>()));
  // Menus by keyboard and gamepad everywhere but in play, where those keys steer the hero.
  auto focus = world.adopt(std::make_shared<kb::UiFocus>());
  // The gate captures the world by reference and calls inPlay anew each time it is asked, so
  // pausing opens the menus to the keys without further wiring.
  focus->setGate([&world] { return !inPlay(world); });
  focus->install(world);
  return *input;
}

}  // namespace app
