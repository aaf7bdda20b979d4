// The arena's drill yard: eleven guards come out of the gate three at a time, ten seconds apart,
// as the program plays it with an input script (a pause over one wave step, by the back key), the
// checkpoint counts only the guards already out, and the zone across the lanes turns green and red
// as the released guards march through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "npc/arrow_enemy_detector.h"
#include "npc/enemy_ai.h"
#include "npc/enemy_wave_controller.h"
#include "state/game_constants.h"
#include "state/ring.h"
#include "support/arena_play.h"
#include "support/scenario.h"

namespace {

struct Release {
  double t;
  std::string line;
};

// The "Wave:" lines of a run, with their times since the gameplay scene came up.
std::vector<Release> releases(const kbtest::ScenarioRun& run) {
  const kbtest::TraceEvent* scene = run.first("scene", {{"name", "Arena"}});
  const double start = scene ? scene->t : 0.0;
  std::vector<Release> out;
  for (const kbtest::TraceEvent* e : run.all("log"))
    if (const std::string text = e->data.value("text", ""); text.rfind("Wave:", 0) == 0)
      out.push_back({e->t - start, text});
  return out;
}

TEST(WaveScenario, ElevenGuardsInWavesOfThreeTenSecondsApartAndABackKeyPausePostponesOne) {
  struct Case {
    const char* name;
    const char* input;
    std::vector<double> times;  // of the waves 3, 6, 9 and 11 guards out
  };
  // The player skips the opening cut scene and closes its objective panel with the back key at
  // 2.5 s; the first wave comes out as play begins, the next frame.
  const std::vector<Case> cases = {
      {"played straight through", "2.1 tap SkipButton\n2.5 back\n", {2.52, 12.52, 22.52, 32.52}},
      {"paused over the third step",
       "2.1 tap SkipButton\n2.5 back\n21.5 back\n23.0 back\n",
       {2.52, 12.52, 32.52, 42.52}},
  };
  const double frame = 1.0 / 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = kbtest::runScenario(
        {.scene = "Arena", .seconds = 47.0f, .input = c.input, .runName = std::string("waves-") + c.name});
    ASSERT_EQ(run.status, 0) << run.error;
    if (std::string(c.input).find("21.5") != std::string::npos) {
      EXPECT_EQ(run.values("currentGameState"),
                (std::vector<nlohmann::json>{"GamePlay", "LevelObjective", "GamePlay", "LevelPaused", "GamePlay"}));
    }
    const std::vector<Release> got = releases(run);
    ASSERT_EQ(got.size(), 4u) << "four waves, and nothing once all are out";
    const char* lines[] = {"Wave:3", "Wave:6", "Wave:9", "Wave:11"};
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].line, lines[i]);
      EXPECT_NEAR(got[i].t, c.times[i], 2 * frame) << got[i].line;
    }
  }
}

class WaveArena : public kbtest::ArenaPlay {
 protected:
  EnemyWaveController& waves() {
    auto* c = object("LevelArena/Waves").getComponent<EnemyWaveController>();
    EXPECT_NE(c, nullptr);
    return *c;
  }
};

// Level one wants two arrow kills and keeps the objective open while enough guards remain. With
// every guard out so far dead, the checkpoint fails the level: the eight still waiting behind the
// gate are not counted.
TEST_F(WaveArena, TheCheckpointCountsOnlyTheGuardsAlreadyOut) {
  load(1, true);
  ASSERT_EQ(waves().enemies.size(), 11u);
  ASSERT_EQ(waves().currentEnemy, 3) << "the first wave is out at once";
  const std::size_t out = w.findAllWithTag("Enemy").size();
  EXPECT_EQ(out, 8u + 3u) << "the posted guards and the first wave";
  for (kb::SceneObject* g : w.findAllWithTag("Enemy")) g->getComponent<EnemyAI>()->GotHit(1000, false, false);
  ASSERT_EQ(GameConstants::EnemyDiedCounter, 11);

  ASSERT_NE(object("FinalRing").getComponent<Ring>(), nullptr);
  place(object("FinalRing").transform().position());
  run(0.3f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelFailed)
      << "eleven counted, eleven dead: none left to reach two arrow kills";
  EXPECT_EQ(w.find("FinalRing"), nullptr);
  EXPECT_EQ(waves().currentEnemy, 3);
}

// Released guards march their lanes across the zone: it turns green with a guard on it and red as
// one steps off, and every released guard walks (none is stuck at the gate).
TEST_F(WaveArena, TheZoneAcrossTheLanesShowsTheMarchingGuards) {
  load(0, true);
  kb::SceneObject& zone = object("LevelArena/Waves/GuardDetector");
  auto* pad = zone.getComponent<kb::MeshRenderer>();
  auto* detector = zone.getComponent<ArrowEnemyDetector>();
  ASSERT_NE(pad, nullptr);
  ASSERT_NE(detector, nullptr);
  const glm::vec4 own = pad->color();
  bool green = false, redAfterGreen = false;
  runUntil(
      [&] {
        if (pad->color() == detector->green) green = true;
        if (green && pad->color() == detector->red) redAfterGreen = true;
        return redAfterGreen;
      },
      20.0f);
  EXPECT_NE(own, detector->green);
  EXPECT_TRUE(green) << "no released guard reached the zone";
  EXPECT_TRUE(redAfterGreen) << "no guard left the zone";
  for (EnemyAI* g : waves().enemies) {
    if (!g->object().activeSelf()) continue;
    EXPECT_TRUE(g->isPatrolling) << g->object().name();
    EXPECT_LT(g->transform().position().z, 40.5f) << g->object().name() << " is still at the gate";
  }
}

}  // namespace
