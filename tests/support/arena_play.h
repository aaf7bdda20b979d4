#pragma once
// ArenaPlay: the arena scene (the gameplay scene building the arena for every level), built as
// the game builds it (whole engine, shipped data), already in play, for scenario tests of the
// hero's movement. The guards are put to sleep unless a test keeps them, so that nobody interferes
// with a climb or a swim (guards waiting in a wave included).
//
//   class ClimbScenario : public kbtest::ArenaPlay {};
//   TEST_F(ClimbScenario, ...) { place({-24, 0, -37}, 0); stick(0, 1); press("Climb"); run(2); ... }
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/world.h"

namespace kb {
class Input;
class SceneObject;
}  // namespace kb
class HeroCtrl;

namespace kbtest {

class ArenaPlay : public ::testing::Test {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Loads the level now (SetUp loads level 0); `keepGuards` leaves the guards and their waves awake.
  void load(int level, bool keepGuards = false);
  // Puts the hero at `position` (his feet) facing `yawDegrees` about the vertical (0 looks along
  // +z), at rest, as if he had walked there; the hero camera is set behind him.
  void place(const glm::vec3& position, float yawDegrees = 0.0f);
  // Turns the hero camera's view: yaw as above, pitch positive looking down; it stays until the
  // camera's own input moves it.
  void aim(float yawDegrees, float pitchDegrees);
  // The movement stick, held until changed.
  void stick(float h, float v);
  // A press as the input script makes it: down for one frame, up the next.
  void press(const char* button);
  void hold(const char* button, bool held);
  void run(float seconds);
  void frames(int n);
  // Runs until `done` holds or `maxSeconds` pass; true when it held.
  bool runUntil(const std::function<bool()>& done, float maxSeconds);
  // A scene object by name or path ("LevelArena/ClimbCourse/EdgeA"); fails the test when missing.
  kb::SceneObject& object(const std::string& path);
  glm::vec3 heroPosition() const;

  std::string scene = "Arena";  // the scene load() builds; a fixture may play another one
  kb::World w;
  kb::Input* input = nullptr;
  kb::SceneObject* heroObj = nullptr;
  HeroCtrl* hero = nullptr;
};

}  // namespace kbtest
