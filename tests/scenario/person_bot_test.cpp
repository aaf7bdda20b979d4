// The person-like bot: what its eyes take in (only what is in view and not behind a wall), and a
// level played with nothing but that and the player's controls, its decisions written to a log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/core.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "support/level_run.h"
#include "support/player_eyes.h"

namespace {

struct SightCase {
  const char* name;
  glm::vec3 at;
  bool seen;
};

// A camera at the origin looking north (+z) over flat ground, a wall 2 m wide across the view.
TEST(PlayerEyes, SeeOnlyGuardsInViewAndNotBehindAWall) {
  kb::World w;
  kb::PhysicsWorld physics{w};
  kb::SceneObject* cam = w.spawn("MainCamera");
  cam->transform().setPosition({0.0f, 1.5f, 0.0f});
  auto& camera = cam->addComponent<kb::Camera>();
  camera.isMain = true;
  camera.fieldOfView = 60.0f;
  kb::SceneObject* wall = w.spawn("Wall");
  wall->transform().setPosition({0.0f, 2.0f, 6.0f});
  wall->addComponent<kb::BoxCollider>().setSize({2.0f, 4.0f, 0.5f});
  const SightCase cases[] = {
      {"InTheOpen", {6.0f, 0.0f, 12.0f}, true},        {"BehindTheWall", {0.0f, 0.0f, 12.0f}, false},
      {"BehindTheCamera", {0.0f, 0.0f, -8.0f}, false}, {"OutsideTheViewToTheSide", {20.0f, 0.0f, 3.0f}, false},
      {"TooFarToTell", {0.0f, 0.0f, 80.0f}, false},
  };
  for (const SightCase& c : cases) {
    kb::SceneObject* g = w.spawn(c.name);
    g->setTag("Enemy");
    g->transform().setPosition(c.at);
  }
  w.frame(1.0f / 60.0f);  // the colliders join the simulation
  kbtest::PlayerEyes eyes;
  eyes.look(w, 1.0);
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool seen = false;
    for (const kbtest::SeenGuard& s : eyes.guards()) seen = seen || (s.name == c.name && s.onScreen);
    EXPECT_EQ(seen, c.seen);
  }
  // The ground behind the wall stays unseen; beside it, it is seen.
  EXPECT_FALSE(eyes.seen({0.0f, 0.0f, 12.0f}));
  EXPECT_TRUE(eyes.seen({6.0f, 0.0f, 12.0f}));
}

// Level 0 from the gameplay scene's start: it watches the opening, reads and closes the objective
// by a tap, finds the gate and fights the guards it meets on the road.
TEST(PersonBot, WinsTheFirstLevelSeeingOnlyWhatAPlayerSees) {
  kbtest::LevelRunCase c;
  c.bot = kbtest::BotKind::Person;
  c.level = 0;
  c.seconds = 300;
  c.runName = "person-level0";
  const kbtest::LevelRunResult r = kbtest::runLevel(c);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_TRUE(r.won) << r.report;
  EXPECT_FALSE(r.failed);
  EXPECT_GT(r.health, 0);
  // The log tells the run decision by decision.
  std::ifstream log(r.logPath);
  ASSERT_TRUE(log.good()) << r.logPath;
  std::string line, all;
  int lines = 0;
  while (std::getline(log, line)) ++lines, all += line + "\n";
  EXPECT_GT(lines, 20);
  EXPECT_NE(all.find("reading the objective"), std::string::npos);
  EXPECT_NE(all.find("to checkpoint GateRing"), std::string::npos);
  EXPECT_NE(all.find("LevelCompleted"), std::string::npos);
}

}  // namespace
