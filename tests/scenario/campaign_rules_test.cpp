// Levels lost the way their rules say, played through the player's controls (the stick and taps)
// and read back from the trace: a lookout on the walls of level 1 who notices the hero ends the
// level, a guard below does not; at level 2's gate too few arrow kills with no guard left fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "level_flow_support.h"
#include "state/game_constants.h"

namespace {

using kbtest::Seen;

// The opening: the cut scene skipped, its objective closed; a story level has no camera flight after.
constexpr const char* kOpening = "2.3 tap SkipButton\n2.8 tap ObjectiveButton\n";

Seen var(const char* name, nlohmann::json value) { return {"var", {{"name", name}, {"value", value}}}; }
const Seen kAlert{"sound", {{"kind", "voice"}, {"slot", 1}}};
const Seen kFailed = var("currentGameState", "LevelFailed");

struct CaughtCase {
  const char* name;
  glm::vec3 start;   // where the hero comes up
  const char* walk;  // the stick that takes him into the guard's sight
  bool endsTheLevel;
};
void PrintTo(const CaughtCase& c, std::ostream* os) { *os << c.name; }

class NoticedOnTheWalls : public ::testing::TestWithParam<CaughtCase> {};

TEST_P(NoticedOnTheWalls, OnlyALookoutEndsTheLevel) {
  const CaughtCase& c = GetParam();
  kbtest::ScenarioOptions o;
  o.scene = "GamePlay";
  o.level = 1;
  o.seconds = 13.0f;  // the alarm's half second runs at a tenth of the speed
  o.noAds = true;
  o.input = std::string(kOpening) + "3.4 axis " + c.walk + " 1\n";
  o.afterSceneLoad = kbtest::heroStartsAt(c.start);
  const kbtest::ScenarioRun run = kbtest::runScenario(o);
  ASSERT_EQ(run.status, 0) << run.error;
  const kbtest::TraceEvent* alert = run.first(kAlert.ev, kAlert.match);
  ASSERT_NE(alert, nullptr) << "the guard noticed the hero";
  EXPECT_GT(alert->t, 3.4) << "not before play";
  if (c.endsTheLevel) {
    // Slow motion while he raises the alarm, then the failed panel.
    EXPECT_EQ(kbtest::missingInOrder(run, {kAlert,
                                           var("timeScale", static_cast<double>(0.1f)),
                                           kFailed,
                                           var("hud.currentMeue", "LevelFaided"),
                                           {"sound", {{"kind", "music"}, {"slot", 2}}}}),
              "");
    const kbtest::TraceEvent* failed = run.first(kFailed.ev, kFailed.match);
    ASSERT_NE(failed, nullptr);
    EXPECT_NEAR(failed->t - alert->t, 0.5, 0.05) << "half a second of game time after the alarm";
    EXPECT_EQ(run.values("hero.isDied"), (std::vector<nlohmann::json>{false})) << "the hero was not killed";
  } else {
    EXPECT_FALSE(run.has(kFailed.ev, kFailed.match)) << "a guard below fights; he does not end the level";
    EXPECT_EQ(run.values("currentGameState").back(), "GamePlay");
  }
  EXPECT_FALSE(run.has("store", {{"key", "unlockedLevel_ep"}}));
}

// The wall walk runs east-west at z 0, 6 m up; LookoutWest stands on it at x -14 and sees 5.5 m.
// StairGuard stands in the bailey at (30, 0, 20) and sees 5 m.
const CaughtCase kCaught[] = {
    {"ALookoutOnTheWallWalk", {-22.0f, 6.0f, 0.0f}, "Horizontal", true},
    {"AGuardInTheBailey", {30.0f, 0.0f, 12.0f}, "Vertical", false},
};
INSTANTIATE_TEST_SUITE_P(LevelOne, NoticedOnTheWalls, ::testing::ValuesIn(kCaught),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 2 asks for four arrow kills at GateRing, behind the gate: with none, the checkpoint fails
// the level once no guard is left who could still be shot, and sends the hero back to his
// objective while enough stand. The hero walks from before the gate, through it, into the ring.
struct GateCase {
  const char* name;
  bool guardsGone;  // every guard out of play before the walk
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class AtTheGateWithoutArrowKills : public ::testing::TestWithParam<GateCase> {};

TEST_P(AtTheGateWithoutArrowKills, FailsOnlyWithNoGuardLeft) {
  const GateCase& c = GetParam();
  kbtest::ScenarioOptions o;
  o.scene = "GamePlay";
  o.level = 2;
  o.seconds = 12.0f;
  o.noAds = true;
  o.input = std::string(kOpening) + "3.4 axis Vertical 1\n" + (c.guardsGone ? "10.0 tap RestartButton\n" : "");
  const auto beforeTheGate = kbtest::heroStartsAt({0.0f, 0.0f, 27.5f});
  o.afterSceneLoad = [&](kb::World& w, const std::string& scene) {
    if (scene != "GamePlay") return;
    beforeTheGate(w, scene);
    if (c.guardsGone)
      for (kb::SceneObject* guard : w.findAllWithTag("Enemy")) guard->setActive(false);
  };
  const kbtest::ScenarioRun run = kbtest::runScenario(o);
  ASSERT_EQ(run.status, 0) << run.error;
  const Seen gateOpens{"sound", {{"kind", "effect"}, {"slot", 1}}};
  const Seen success{"sound", {{"kind", "effect"}, {"slot", 15}}};
  EXPECT_FALSE(run.has(success.ev, success.match)) << "no success sound";
  EXPECT_FALSE(run.has("store", {{"key", "unlockedLevel_ep"}}));
  EXPECT_EQ(run.values("EnemyDiedByArrowCounter"), (std::vector<nlohmann::json>{0}));
  EXPECT_EQ(run.values("hero.isDied"), (std::vector<nlohmann::json>{false})) << "the checkpoint judged, not a blow";
  if (c.guardsGone) {
    EXPECT_EQ(kbtest::missingInOrder(run, {gateOpens,
                                           kFailed,
                                           var("hud.currentMeue", "LevelFaided"),
                                           {"sound", {{"kind", "music"}, {"slot", 2}}},
                                           {"scene", {{"name", "Loading"}}},
                                           {"scene", {{"name", "GamePlay"}}},
                                           var("currentGameState", "GamePlay")}),
              "")
        << "failed, and Restart plays level 2 again";
    EXPECT_EQ(run.values("currentLevel").back(), 2);
  } else {
    EXPECT_EQ(kbtest::missingInOrder(run, {gateOpens, var("currentGameState", "LevelObjective")}), "");
    EXPECT_FALSE(run.has(kFailed.ev, kFailed.match));
  }
}

const GateCase kGate[] = {{"EveryGuardGone", true}, {"TheGuardsStanding", false}};
INSTANTIATE_TEST_SUITE_P(LevelTwo, AtTheGateWithoutArrowKills, ::testing::ValuesIn(kGate),
                         [](const auto& info) { return std::string(info.param.name); });

// Under every level lies its floor: a hero who falls past it dies there, as by a blow, and the
// level fails with its panel. He comes up in mid-air beyond the south bank of level 0, where no
// ground is, with his shield on (the priest's blessing saves from blows, not from a fall). The
// set-up puts him there because no player can get there: every edge he reaches has ground below
// (LevelEdges, tests/state/level_edges_test.cpp); this is the floor's rule for whatever slips by.
TEST(FallBelowTheFloor, FailsTheLevelAsADeath) {
  kbtest::ScenarioOptions o;
  o.scene = "GamePlay";
  o.level = 0;
  o.seconds = 6.0f;
  o.noAds = true;
  const auto offTheFields = kbtest::heroStartsAt({0.0f, 2.0f, -90.0f});
  o.afterSceneLoad = [&](kb::World& w, const std::string& scene) {
    offTheFields(w, scene);
    GameConstants::isShieldVisible = true;
  };
  const kbtest::ScenarioRun run = kbtest::runScenario(o);
  ASSERT_EQ(run.status, 0) << run.error;
  const kbtest::TraceEvent* floor = nullptr;
  for (const kbtest::TraceEvent* e : run.all("log"))
    if (e->data.value("text", "").rfind("FallFloor:", 0) == 0) floor = e;
  ASSERT_NE(floor, nullptr) << "the floor caught the fall";
  EXPECT_LT(floor->t, 2.0) << "a fall of some 15 m";
  EXPECT_EQ(kbtest::missingInOrder(run, {{"sound", {{"kind", "effect"}, {"slot", 13}}},
                                         kFailed,
                                         var("hero.isDied", true),
                                         var("hud.currentMeue", "LevelFaided"),
                                         {"sound", {{"kind", "music"}, {"slot", 2}}}}),
            "");
  EXPECT_EQ(run.values("hero.currentHealth").back(), 0);
  EXPECT_EQ(run.all("log", {{"text", floor->data["text"]}}).size(), 1u) << "one death, however far he falls on";
}

}  // namespace

namespace {

// The last checkpoint of each level that counts kills, reached before any kill with no guard left
// in play (the chain's earlier checkpoints count as reached): the levels that want weapon kills
// fail there, the ones that only want kills send the hero back to his objective.
struct LastCheckpointCase {
  int level;
  const char* outcome;  // the game state the checkpoint leads to
};
void PrintTo(const LastCheckpointCase& c, std::ostream* os) { *os << "level " << c.level; }

class LastCheckpointWithNoGuardLeft : public ::testing::TestWithParam<LastCheckpointCase> {};

TEST_P(LastCheckpointWithNoGuardLeft, JudgesByTheLevelsRule) {
  const LastCheckpointCase& c = GetParam();
  kbtest::ScenarioOptions o;
  o.scene = "GamePlay";
  o.level = c.level;
  o.seconds = 7.0f;
  o.noAds = true;
  o.input = std::string(kOpening) + "3.4 axis Vertical 1\n";
  o.afterSceneLoad = kbtest::heroBeforeTheLastCheckpoint();
  const kbtest::ScenarioRun run = kbtest::runScenario(o);
  ASSERT_EQ(run.status, 0) << run.error;
  const auto states = run.values("currentGameState");
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back(), c.outcome);
  const bool fails = c.outcome == std::string("LevelFailed");
  const auto count = [&](const char* state) { return std::count(states.begin(), states.end(), state); };
  EXPECT_EQ(count("LevelObjective"), fails ? 1 : 2) << "the opening's objective, then the checkpoint's";
  EXPECT_EQ(count("LevelFailed"), fails ? 1 : 0);
  EXPECT_EQ(count("LevelCompleted"), 0);
  EXPECT_FALSE(run.has("sound", {{"kind", "effect"}, {"slot", 15}})) << "no success sound";
}

const LastCheckpointCase kLastCheckpoints[] = {
    {1, "LevelFailed"}, {3, "LevelObjective"}, {5, "LevelObjective"}, {6, "LevelFailed"}, {7, "LevelFailed"},
};
INSTANTIATE_TEST_SUITE_P(Levels, LastCheckpointWithNoGuardLeft, ::testing::ValuesIn(kLastCheckpoints),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
