#pragma once
// CutSceneLevel: the gameplay scene as the game builds it (whole engine, shipped data), from its
// first frame, with the sound requests and the debug log of the run collected. The guards sleep.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input_script_player.h"
#include "support/level_world.h"

class CutSceneController;
class CutSceneText;
class HUD;

namespace kbtest {

struct SoundAt {
  double t;
  std::string kind;
  int slot;
};

class CutSceneLevel : public LevelWorld {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the level (SetUp loads level 0); its cut scene waits its 2 s from here.
  void load(int level);
  void run(float seconds);
  // Plays an input script (times in seconds since the world's first frame) through the same path
  // as the command line's --input.
  void play(const std::string& script);
  // Seconds of game time since the level was loaded.
  double now() const;
  // Runs on to `t` seconds after the load.
  void runTo(double t) { run(static_cast<float>(t - now())); }
  // `play`, with the script's times counted from the level's load.
  void playFromLoad(const std::string& script);

  std::vector<SoundAt> sounds(const std::string& kind, int slot) const;
  int count(const std::string& kind, int slot) const { return static_cast<int>(sounds(kind, slot).size()); }
  bool logged(const std::string& line) const;
  bool active(const std::string& path) const;

  CutSceneController* controller = nullptr;
  CutSceneText* sequence = nullptr;
  HUD* hud = nullptr;
  std::vector<SoundAt> heard;
  std::vector<std::string> log;

 private:
  std::unique_ptr<kb::InputScriptPlayer> script_;
  int logSink_ = 0;
  double loadedAt_ = 0;
};

}  // namespace kbtest
