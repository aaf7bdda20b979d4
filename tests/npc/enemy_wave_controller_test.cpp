// Waves of guards on a small navigation floor: when each guard comes out, how a step outside
// GamePlay postpones its wave, how a released guard sets itself up, and the settings' faults.
#include "npc/enemy_wave_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/core.h"
#include "engine/core/data_error.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "guard_world.h"
#include "npc/enemy_ai.h"
#include "state/game_constants.h"

namespace {

// One fixed step for the whole file; the timing checks allow two of them, about 0.033 s.
constexpr float kFrame = 1.0f / 60.0f;

// Shares one floor, one hero and one navigation system among the tests. Guards stand in parallel
// lanes, so their patrols do not cross.
class EnemyWaveControllerTest : public npc_test::GuardWorld {
 protected:
  void SetUp() override {
    GuardWorld::SetUp();
    buildFloor();
  }
  void TearDown() override { w.unloadScene(); }

  // Also called between the cases of the timing test, after unloadScene has emptied the world. The
  // mesh is built last because it needs the surface to be there. The box is 1 high and centred at
  // -0.5, which puts its top at y = 0, where the guards stand.
  void buildFloor() {
    kb::SceneObject* floor = w.spawn("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<kb::BoxCollider>().setSize({40, 1, 40});
    floor->addComponent<kb::NavSurface>();
    spawnHero(w, {0, 0, -18});  // far beyond every guard's notice
    kb::NavSystem::build(w);
  }

  // A patrolling guard in lane `i`, placed as a level places wave guards: inactive.
  EnemyAI* guard(int i, bool active = false) {
    // Lanes are 2 apart: guard 0 walks at x = -10 and guard 10 at x = 10, well inside the floor's
    // edges at -20 and 20.
    const float x = -10.0f + 2.0f * static_cast<float>(i);
    kb::SceneObject* g = w.createObject("Guard" + std::to_string(i));
    g->setTag("Enemy");
    g->transform().setPosition({x, 0, 10});
    g->addComponent<kb::NavAgent>().radius = 0.4f;
    addClips(g->addComponent<kb::ClipPlayer>());
    auto& ai = g->addComponent<EnemyAI>();
    // The guard starts at z = 10, on his second waypoint, so his first walk is the full 10 units
    // to z = 0.
    for (float z : {0.0f, 10.0f}) {
      kb::SceneObject* p = w.spawn("Lane" + std::to_string(i) + "_" + std::to_string(static_cast<int>(z)));
      p->transform().setPosition({x, 0, z});
      ai.patrolWayPoints.push_back(&p->transform());
    }
    // Set before activate(), so an inactive guard does not start until the controller switches him
    // on.
    g->setActive(active);
    w.activate(*g);
    return &ai;
  }
  // Fills in the guards and settings before activate(), because activation is when the controller
  // checks them and holds back guards that are active.
  EnemyWaveController& controller(int guards, int perWave, int interval, bool guardsActive = false) {
    kb::SceneObject* o = w.createObject("Waves");
    auto& c = o->addComponent<EnemyWaveController>();
    for (int i = 0; i < guards; ++i) c.enemies.push_back(guard(i, guardsActive));
    c.perWaveEnemies = perWave;
    c.enemyActivationTime = interval;
    w.activate(*o);
    return c;
  }
  // Rounds to the nearest frame, so that 9.5 s gives 570 frames even if the division lands just
  // below.
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) w.frame(kFrame);
  }

  kb::World w;
  // Declared after the world it refers to, so it is destroyed first.
  kb::NavSystem nav{w};
};

// The wave timing with eleven guards, three per wave, ten seconds apart, played straight through,
// paused over one wave step, and with the objective panel up when the controller starts.
TEST_F(EnemyWaveControllerTest, ElevenGuardsComeOutThreeAtATimeAndAPausedStepPostponesItsWave) {
  struct Case {
    const char* name;
    GameState suspended;
    float from, to;                // when play is suspended (seconds since the start)
    std::vector<float> waveTimes;  // when guards 0-2, 3-5, 6-8 and 9-10 come out
    float endsAt;                  // the step that finds every guard out
  };
  // A step comes every 10 s, and one that falls outside GamePlay releases nobody and waits a full
  // interval. The pause from 19.5 to 20.5 covers the step at 20, so the third wave moves to 30 and
  // the rest follow. The panel covers the step at 0, so the first wave comes at 10. One more step
  // after the last wave ends the routine.
  const std::vector<Case> cases = {
      {"straight through", GameState::GamePlay, 0, 0, {0, 10, 20, 30}, 40},
      {"paused over the third step", GameState::LevelPaused, 19.5f, 20.5f, {0, 10, 30, 40}, 50},
      {"objective panel at the start", GameState::LevelObjective, 0, 4, {10, 20, 30, 40}, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case leaves its own game state behind, so each one starts from the initial
    // values.
    GameConstants::resetToInitialValues();
    EnemyWaveController& waves = controller(11, 3, 10);
    std::vector<std::optional<float>> outAt(11);
    std::optional<float> endedAt;
    const float start = w.time();
    // 55 s runs past the latest expected end, at 50.
    for (int f = 0; f < static_cast<int>(std::lround(55.0f / kFrame)); ++f) {
      const float t = static_cast<float>(f) * kFrame;
      // The row without a suspension has to = 0 and is never suspended; the others are from the
      // start time up to, but not including, the end.
      const bool suspended = c.to > 0 && t >= c.from && t < c.to;
      GameConstants::currentGameState = suspended ? c.suspended : GameState::GamePlay;
      w.frame(kFrame);
      for (std::size_t i = 0; i < outAt.size(); ++i)
        if (!outAt[i] && waves.enemies[i]->object().activeSelf()) outAt[i] = w.time() - start;
      // hasStarted() keeps a controller that has not begun from passing for one that has finished.
      if (!endedAt && waves.hasStarted() && !waves.isReleasing()) endedAt = w.time() - start;
    }
    for (std::size_t i = 0; i < outAt.size(); ++i) {
      ASSERT_TRUE(outAt[i].has_value()) << "guard " << i << " never came out";
      // Whole-number division maps guards to waves: 0 to 2 give 0, and 9 and 10 give 3, the short
      // last wave.
      EXPECT_NEAR(*outAt[i], c.waveTimes[i / 3], 2 * kFrame) << "guard " << i;
    }
    EXPECT_EQ(waves.currentEnemy, 11);
    ASSERT_TRUE(endedAt.has_value()) << "the routine did not end";
    EXPECT_NEAR(*endedAt, c.endsAt, 2 * kFrame);
    w.unloadScene();
    buildFloor();
  }
}

TEST_F(EnemyWaveControllerTest, AReleasedGuardSetsItselfUpAndWalksItsLaneOnTheMesh) {
  // One guard per wave, 10 s apart: the second is due at 10 s, so he is still waiting at 1 s and
  // out by 10.5 s.
  EnemyWaveController& waves = controller(2, 1, 10);
  EnemyAI* second = waves.enemies[1];
  run(1.0f);
  EXPECT_TRUE(waves.enemies[0]->isPatrolling);
  EXPECT_FALSE(second->object().activeSelf());
  EXPECT_FALSE(second->hasStarted()) << "a waiting guard is not set up yet";
  EXPECT_EQ(w.findAllWithTag("Enemy").size(), 1u) << "a waiting guard is not among the active guards";

  run(9.5f);
  ASSERT_TRUE(second->object().activeSelf());
  EXPECT_TRUE(second->hasStarted());
  EXPECT_EQ(second->totalHealth, second->currentHealth);
  EXPECT_TRUE(second->isPatrolling);
  ASSERT_NE(second->nav, nullptr);
  EXPECT_TRUE(second->nav->enabled());
  // Distance to the waypoint is compared before and after, so walking the wrong way or standing
  // still both fail.
  const glm::vec3 south = second->patrolWayPoints[0]->position();
  const float before = glm::distance(second->transform().position(), south);
  run(2.0f);
  EXPECT_LT(glm::distance(second->transform().position(), south), before - 1.5f)
      << "it walks towards its first waypoint";
}

TEST_F(EnemyWaveControllerTest, GuardsTheLevelLeftActiveAreHeldBackUntilTheirWave) {
  EnemyWaveController& waves = controller(3, 2, 10, true);
  // Checked before any frame has run: activating the controller alone must switch the guards off.
  for (EnemyAI* g : waves.enemies) EXPECT_FALSE(g->object().activeSelf());
  run(0.5f);
  EXPECT_TRUE(waves.enemies[0]->object().activeSelf());
  EXPECT_TRUE(waves.enemies[1]->object().activeSelf());
  EXPECT_FALSE(waves.enemies[2]->object().activeSelf());
  EXPECT_FALSE(waves.enemies[2]->hasStarted());
}

TEST_F(EnemyWaveControllerTest, SettingsThatCannotReleaseAreDataErrorsNamingTheField) {
  struct Case {
    int perWave, interval;
    bool missingGuard;
    const char* field;
  };
  // Each row breaks one setting and leaves the others valid, so the message can only be about that
  // field. The last row adds a null after one good guard, hence index 1.
  for (const Case& c : {Case{0, 10, false, "perWaveEnemies"}, Case{2, -1, false, "enemyActivationTime"},
                        Case{1, 10, true, "enemies[1]"}}) {
    SCOPED_TRACE(c.field);
    kb::SceneObject* o = w.createObject("BadWaves");
    auto& waves = o->addComponent<EnemyWaveController>();
    waves.enemies = {guard(0)};
    if (c.missingGuard) waves.enemies.push_back(nullptr);
    waves.perWaveEnemies = c.perWave;
    waves.enemyActivationTime = c.interval;
    try {
      // The error must come out of activation itself; no frame is run.
      w.activate(*o);
      ADD_FAILURE() << "accepted";
    } catch (const kb::DataError& e) {
      const std::string what = e.what();
      // The message must name the object as well as the field, so that a level's author can find
      // the faulty controller.
      EXPECT_NE(what.find("\"BadWaves\""), std::string::npos) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
    // Removes the rejected object at once, before the next row makes another with the same name.
    w.destroy(o);
    w.flushDestroyed();
  }
}

}  // namespace
