// Guards on a real navigation mesh: the patrol loop, the chase to striking distance and giving up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "guard_world.h"
#include "npc/enemy_ai.h"
#include "state/game_constants.h"

namespace {

class EnemyAINavTest : public npc_test::GuardWorld {
 protected:
  void SetUp() override {
    GuardWorld::SetUp();
    kb::SceneObject* floor = w.spawn("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<kb::BoxCollider>().setSize({40, 1, 40});
    floor->addComponent<kb::NavSurface>();
    hero = &spawnHero(w, {0, 0, -18}).object();
    logSink = kb::Log::instance().addSink([this](const std::string& l) { log.push_back(l); });
  }
  void TearDown() override { kb::Log::instance().removeSink(logSink); }

  EnemyAI& guard(glm::vec3 at, std::vector<glm::vec3> route, bool body = false) {
    kb::SceneObject* g = w.createObject("Guard");
    g->setTag("Enemy");
    g->transform().setPosition(at);
    if (body) {  // as the guard templates have it: a falling body with its box, carried by the agent
      auto& rb = g->addComponent<kb::RigidBody>();
      rb.setMass(70.0f);
      rb.setFreezeRotation(true);
      auto& box = g->addComponent<kb::BoxCollider>();
      box.setSize({0.6f, 1.8f, 0.5f});
      box.setCenter({0.0f, 0.9f, 0.0f});
    }
    g->addComponent<kb::NavAgent>().radius = 0.4f;
    addClips(g->addComponent<kb::ClipPlayer>());
    auto& ai = g->addComponent<EnemyAI>();
    for (std::size_t i = 0; i < route.size(); ++i) {
      kb::SceneObject* p = w.spawn("P" + std::to_string(i));
      p->transform().setPosition(route[i]);
      ai.patrolWayPoints.push_back(&p->transform());
    }
    w.activate(*g);
    return ai;
  }
  template <class Fn>
  bool runUntil(float seconds, Fn done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      w.frame(1.0f / 60.0f);
      if (done()) return true;
    }
    return false;
  }

  kb::World w;
  kb::NavSystem nav{w};
  kb::PhysicsWorld physics{w};
  kb::SceneObject* hero = nullptr;
  std::vector<std::string> log;
  int logSink = 0;
};

TEST_F(EnemyAINavTest, APatrolWalksItsLoopInOrder) {
  EnemyAI& g = guard({-6, 0, -6}, {{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}, {-6, 0, 6}});
  kb::NavSystem::build(w);
  std::vector<int> visited;
  const bool loop = runUntil(60, [&] {
    // Records the index only when it changes. The guard stands on waypoint 0 and has moved on by
    // the first look, so the list begins with 1; six entries are enough to see it wrap from 3 to
    // 0.
    if (visited.empty() || visited.back() != g.wayPointIndex) visited.push_back(g.wayPointIndex);
    return visited.size() >= 6;
  });
  ASSERT_TRUE(loop) << "visited " << visited.size();
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 0, 1, 2}));  // it starts on waypoint 0
  EXPECT_TRUE(g.isPatrolling);
  EXPECT_FLOAT_EQ(g.nav->speed, 1.5f);  // walking
}

TEST_F(EnemyAINavTest, TheChaseEndsAtStrikingDistanceAndIsGivenUpFarAway) {
  EnemyAI& g = guard({0, 0, 0}, {{0, 0, 0}, {0, 0, 8}});
  g.hasWeapon = true;
  g.rangeDistance = 6.0f;
  kb::NavSystem::build(w);
  runUntil(0.5f, [] { return false; });
  // Placed relative to the guard, which has been walking for half a second. At 5.5 units the hero
  // is inside the range of 6.
  hero->transform().setPosition(g.transform().position() + glm::vec3(5.5f, 0, 0));
  ASSERT_TRUE(runUntil(10, [&] { return g.isReached; }));
  EXPECT_TRUE(g.isStartTracking);
  EXPECT_FALSE(g.isPatrolling);
  const float d = glm::distance(hero->transform().position(), g.transform().position());
  // Striking distance is 2.5, with 0.3 allowed for the agent's stopping. The lower bound shows
  // that it did not run right up to him.
  EXPECT_LE(d, 2.5f + 0.3f);
  EXPECT_GT(d, 1.5f);
  EXPECT_FALSE(g.nav->enabled());  // it stands to strike

  // Beyond range it runs after him; beyond 1.5 times the range it gives up and patrols again.
  hero->transform().setPosition(g.transform().position() + glm::vec3(-7.0f, 0, 0));
  runUntil(0.2f, [] { return false; });
  EXPECT_FALSE(g.isReached);
  EXPECT_TRUE(g.isStartTracking);
  ASSERT_TRUE(runUntil(10, [&] { return g.isReached; }));
  // Far away from a standing guard: it gives up, says so in the log and patrols again.
  hero->transform().setPosition({18, 0, -18});
  ASSERT_TRUE(runUntil(5, [&] { return !g.isStartTracking; }));
  EXPECT_TRUE(g.isPatrolling);
  EXPECT_NE(std::find(log.begin(), log.end(), "Patrol:True"), log.end());
  EXPECT_TRUE(g.nav->enabled());
  EXPECT_FLOAT_EQ(g.nav->speed, 1.5f);
}

// The agent carries the guard over the mesh while his body falls under gravity: speed picked up
// over a long walk must not take him through the ground, where no blade reaches him.
TEST_F(EnemyAINavTest, AGuardWalkingALongWayStaysOnTheGround) {
  EnemyAI& g = guard({-15, 0, -15}, {{-15, 0, -15}, {15, 0, -15}, {15, 0, 15}}, true);
  kb::NavSystem::build(w);
  float lowest = 0.0f;
  runUntil(40, [&] {
    lowest = std::min(lowest, g.transform().position().y);
    return false;
  });
  EXPECT_GT(lowest, -0.25f) << "sank through the floor";
  EXPECT_GT(g.reg->velocity().y, -3.0f);
  // Stopped to strike, he stands on the floor.
  hero->transform().setPosition(g.transform().position() + glm::vec3(2.5f, 0, 0));
  ASSERT_TRUE(runUntil(10, [&] { return g.isReached; }));
  EXPECT_NEAR(g.transform().position().y, 0.0f, 0.25f);
}

TEST_F(EnemyAINavTest, AlwaysFollowingGuardsNeverGiveUp) {
  EnemyAI& g = guard({0, 0, 0}, {{0, 0, 0}, {0, 0, 8}});
  g.isAlwaysFollowAfterTracking = true;
  kb::NavSystem::build(w);
  runUntil(0.2f, [] { return false; });
  // Close enough to be noticed, which is what switches the permanent tracking on.
  hero->transform().setPosition({2, 0, 0});
  runUntil(0.2f, [] { return false; });
  EXPECT_TRUE(g.isAlwaysTracking);
  hero->transform().setPosition({18, 0, 18});
  runUntil(3, [] { return false; });
  EXPECT_TRUE(g.isStartTracking);
  EXPECT_FALSE(g.isPatrolling);
  // The hero is about 25 units off when he jumps away, so a distance under 18 after three seconds
  // proves that the guard is running and not merely still flagged as tracking.
  EXPECT_LT(glm::distance(g.transform().position(), glm::vec3(18, 0, 18)), 18.0f);  // on his way
}

}  // namespace
