#pragma once
// GameApp: one run of the game. It registers every component type, installs the engine modules
// into a World, opens the store and the trace, loads the first scene and runs the frames: a fixed
// step without a clock in headless mode, or the window's real-time loop.
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/core/log_file.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/platform/key_value_store.h"

namespace kb {
class ControlSettings;
class Input;
class InputRecorder;
class InputScriptPlayer;
}  // namespace kb
class SettingsStore;

namespace app {

class TraceWriter;

class GameApp {
 public:
  explicit GameApp(Options options);
  ~GameApp();
  // Runs to the end; returns the exit status (0, or 2 when the trace cannot be written).
  int run();

  kb::World& world() { return world_; }
  // Called once the engine is installed and before the first scene loads (test drivers, tools).
  void setBeforeFirstFrame(std::function<void(kb::World&)> fn) { beforeFirstFrame_ = std::move(fn); }

  // Every component type and enumeration of the engine and the game (app::registerAllTypes).
  static void registerAllTypes();
  // The data folder used when --data-dir is not given.
  static std::string defaultDataDir();

 private:
  void setUp();
  std::string firstScene() const;
  void startAsTheChainWould(const std::string& firstScene);
  void startManagers();
  int runHeadless();
  // Flushes the trace; 2 (with a line on standard error) when a trace write failed, else 0.
  int finishTrace();
  void watchGameValues();
  void setUpInput();
  void prepareReplay();
  void openStores();
  void startRecording(const std::string& firstScene);
  // The debug log: always to the log file, to standard error with --verbose (warnings always).
  void setUpLog();

  Options options_;
  kb::LogFile logFile_;  // outlives the world, whose teardown may still log
  int consoleSink_ = 0;
  kb::World world_;
  std::unique_ptr<kb::KeyValueStore> store_;         // the progress
  std::unique_ptr<kb::KeyValueStore> settingsFile_;  // the settings, unless they stay in store_ this run
  kb::KeyValueStore* settingsStore_ = nullptr;       // settingsFile_ or store_
  std::unique_ptr<kb::ControlSettings> controls_;    // the player's bindings and mouse look, in settingsStore_
  std::unique_ptr<SettingsStore> settings_;
  std::ofstream traceFile_;
  std::unique_ptr<TraceWriter> trace_;
  kb::Input* input_ = nullptr;  // adopted by the world
  std::unique_ptr<kb::InputScriptPlayer> script_;
  std::vector<kb::InputScript::Frame> replayFrames_;  // a replay's frames, in order
  std::string replayStoreDir_;                        // a replay's own store, removed at the end
  std::ofstream recordFile_;
  std::unique_ptr<kb::InputRecorder> recorder_;
  std::function<void(kb::World&)> beforeFirstFrame_;
};

}  // namespace app
