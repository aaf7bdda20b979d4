// Every way through the HUD's panels, each driven by taps of the named buttons (and the back key)
// in an input script, read back from the trace: the game state and the open panel, the scenes,
// the sounds, the store, the ads and the pointer.
#include <gtest/gtest.h>

#include <ostream>

#include "level_flow_support.h"

namespace {

using kbtest::Seen;

// Times in the scripts below count from the start of play, after the opening (kPlayFrom): the hero
// walks into the checkpoint about 0.6 s in; the end panel opens one second of game time (two real
// seconds) later, at about 2.6 s.
constexpr const char* kWalk = "0.0 axis Vertical 1\n";
// A challenge accepted at 3.0 comes up about 0.3 s later with its own opening to skip and close,
// and its flight to skip.
constexpr const char* kChallengeOpening = "5.7 tap SkipButton\n6.2 tap ObjectiveButton\n6.6 tap SkipButton\n";

struct FlowCase {
  const char* name;
  int level;
  enum class Start { Level, Checkpoint, ByAGuard } start;  // the level's own start point, or
  std::string script;
  std::vector<Seen> expected;  // in this order
  float seconds = 8.0f;
  std::vector<Seen> never{};       // events that must not appear at all
  const char* scene = "GamePlay";  // "Arena": the level's rules on the arena's course
  bool fromPlay = true;            // the script starts after the opening (false: at the scene's start)
};

const Seen kCompleted{"var", {{"name", "hud.currentMeue"}, {"value", "LevelCompleted"}}};
const Seen kCompletedMusic{"sound", {{"kind", "music"}, {"slot", 3}}};
const Seen kClick{"sound", {{"kind", "effect"}, {"slot", 0}}};
const Seen kPointerShown{"pointer", {{"visible", true}}};
const Seen kPointerHidden{"pointer", {{"visible", false}}};
Seen scene(const char* name) { return {"scene", {{"name", name}}}; }
Seen var(const char* name, nlohmann::json value) { return {"var", {{"name", name}, {"value", value}}}; }
Seen state(const char* s) { return var("currentGameState", s); }
Seen menu(const char* m) { return var("hud.currentMeue", m); }
Seen music(int slot) { return {"sound", {{"kind", "music"}, {"slot", slot}}}; }

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

// In the arena a guard stands here; he comes over and strikes every 2 s.
const glm::vec3 kByTheIdleGuard{-6.0f, 0.0f, -24.0f};
// In level 5's great hall, between the two talkers by the north wall.
const glm::vec3 kByTheHallTalkers{-6.2f, 0.0f, 6.5f};
constexpr auto kLevel = FlowCase::Start::Level;
constexpr auto kRing = FlowCase::Start::Checkpoint;
constexpr auto kByGuard = FlowCase::Start::ByAGuard;

class LevelFlowHud : public ::testing::TestWithParam<FlowCase> {};

TEST_P(LevelFlowHud, ButtonLeadsWhereItShould) {
  const FlowCase& c = GetParam();
  kbtest::ScenarioOptions o;
  o.scene = c.scene;
  o.level = c.level;
  o.seconds = c.fromPlay ? c.seconds + kbtest::kPlayFrom : c.seconds;
  o.input = c.fromPlay ? kbtest::afterOpening(c.script) : c.script;
  o.noAds = true;  // requested, counted and traced; no full-screen card to close first
  if (c.start == FlowCase::Start::Checkpoint) o.afterSceneLoad = kbtest::heroBeforeTheLastCheckpoint();
  if (c.start == FlowCase::Start::ByAGuard)
    o.afterSceneLoad = kbtest::heroStartsAt(std::string(c.scene) == "Arena" ? kByTheIdleGuard : kByTheHallTalkers);
  auto run = kbtest::runScenario(o);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(kbtest::missingInOrder(run, c.expected), "");
  for (const Seen& n : c.never) EXPECT_FALSE(run.has(n.ev, n.match)) << n.ev << " " << n.match.dump();
}

// clang-format off
const FlowCase kCases[] = {
  {"PauseThenResume", 0, kLevel, "1.0 tap PauseButton\n2.0 tap ResumeButton\n",
   {kPointerHidden, {"ad", {{"kind", "interstitial"}}}, kClick, music(4), kPointerShown, state("LevelPaused"),
    menu("LevelPaused"), kClick, music(1), kPointerHidden, state("GamePlay"), menu("GamePlayHUD")}, 3.0f},
  {"PauseThenHomeOpensTheLevelSelection", 0, kLevel, "1.0 tap PauseButton\n2.0 tap HomeButton\n3.0 tap Level0\n",
   {state("LevelPaused"), scene("Loading"), scene("MainMenu"), kPointerShown, scene("Loading"), scene("GamePlay")}, 4.0f},
  {"PauseThenRestart", 2, kLevel, "1.0 tap PauseButton\n2.0 tap RestartButton\n",
   {state("LevelPaused"), scene("Loading"), scene("GamePlay"), state("GamePlay")}, 3.0f},
  {"BackKeyPausesResumesAndLeavesTheEndPanelForTheLevelSelection", 0, kRing,
   std::string("0.1 back\n0.3 back\n") + kWalk + "3.0 back\n4.0 tap Level0\n",
   {state("LevelPaused"), state("GamePlay"), kCompleted, kCompletedMusic, scene("Loading"), scene("MainMenu"),
    scene("Loading"), scene("GamePlay")}, 5.0f},
  {"CompletedNextLevelUnlocksAndGoesOn", 0, kRing, std::string(kWalk) + "3.0 tap NextLevelButton\n",
   {{"ad", {{"kind", "interstitial"}}}, {"store", {{"key", "unlockedLevel_ep"}, {"value", 1}}}, kCompleted,
    kPointerShown, kCompletedMusic, var("currentLevel", 1), scene("Loading"), scene("GamePlay")}, 4.0f},
  {"CompletedRestart", 0, kRing, std::string(kWalk) + "3.0 tap RestartButton\n",
   {kCompleted, kCompletedMusic, scene("Loading"), scene("GamePlay"), state("GamePlay")}, 4.0f},
  {"CompletedHomeOpensTheLevelSelection", 0, kRing, std::string(kWalk) + "3.0 tap HomeButton\n4.0 tap Level0\n",
   {kCompleted, scene("Loading"), scene("MainMenu"), scene("Loading"), scene("GamePlay")}, 5.0f},
  {"CompletedLevelsOpensTheMainPanel", 0, kRing,
   std::string(kWalk) + "3.0 tap LevelSelectionButton\n4.0 tap PlayButton\n4.5 tap Level0\n",
   {kCompleted, scene("Loading"), scene("MainMenu"), kClick, kClick, scene("Loading"), scene("GamePlay")}, 5.5f},
  {"ObjectiveButtonClosesThePanelTheCheckpointOpened", 3, kRing, std::string(kWalk) + "2.0 tap ObjectiveButton\n",
   {music(4), kPointerShown, state("LevelObjective"), kClick, music(1),
    kPointerHidden, state("GamePlay"), menu("GamePlayHUD")}, 3.0f},
  {"ChallengeAfterLevel4AcceptedThenNextGoesToLevel5", 4, kRing,
   std::string(kWalk) + "3.0 tap AcceptChallengeButton\n" + kChallengeOpening + "9.5 tap NextLevelButton\n",
   {{"store", {{"key", "unlockedLevel_ep"}, {"value", 5}}}, kCompletedMusic, kClick, var("currentLevel", 0),
    var("isDungeonModeActivated", true), var("currentDungeonLevel", 1), scene("Loading"), scene("GamePlay"), kCompleted,
    kCompletedMusic, var("currentLevel", 5), var("isDungeonModeActivated", false), scene("Loading"), scene("GamePlay")},
   10.5f},
  {"ChallengeAcceptedThenRestartReplaysLevel4", 4, kRing,
   std::string(kWalk) + "3.0 tap AcceptChallengeButton\n" + kChallengeOpening + "9.5 tap RestartButton\n",
   {var("isDungeonModeActivated", true), scene("GamePlay"), kCompleted, var("currentLevel", 4),
    var("isDungeonModeActivated", false), scene("Loading"), scene("GamePlay")}, 10.5f},
  {"ChallengeRejectedThenRateLaterThenNext", 4, kRing,
   std::string(kWalk) + "3.0 tap RejectChallengeButton\n3.5 tap HideRateUsButton\n4.0 tap NextLevelButton\n",
   {kCompletedMusic, kClick, kClick, var("currentLevel", 5), scene("Loading"), scene("GamePlay")}, 5.0f},
  // The last level: nothing more to unlock, no next level, and the rate-us invitation.
  {"RateUsAfterTheLastLevelStoresAndOpensTheStorePage", 8, kRing,
   std::string(kWalk) + "3.0 tap NextLevelButton\n3.5 tap RateUsButton\n4.0 tap HideRateUsButton\n",
   {kCompleted, kCompletedMusic, kClick, {"store", {{"key", "RateUS"}, {"value", 1}}}, {"url", nlohmann::json::object()},
    kClick}, 4.5f, {scene("Loading"), {"store", {{"key", "unlockedLevel_ep"}}}}},
  {"OutOfShurikensOffersARefillAndTheWeaponSwitch", 5, kLevel,
   "1.0 press Throw\n2.0 press Throw\n3.0 press Throw\n4.0 press Throw\n5.0 press Throw\n"
   "5.5 tap WatchVideoButton\n6.0 tap ResumeButton\n6.5 tap WeaponSwitch\n",
   {music(4), kPointerShown, state("LevelPaused"), var("hero.maxSurrikenContains", 0), menu("BuyArrowSurriken"), kClick,
    kClick, music(1), state("GamePlay"), var("hero.weaponState", "Sword")}, 7.0f, {}, "Arena"},
  {"HealPackAtHalfHealthRefills", 5, kByGuard, "5.0 tap HealPackButton\n",
   {var("hero.currentHealth", 50), var("hero.currentHealth", 100)}, 9.0f, {}, "Arena"},
  {"FailedRestartReplays", 5, kByGuard, "16.0 tap RestartButton\n",
   {state("LevelFailed"), menu("LevelFaided"), kPointerShown, music(2), scene("Loading"), scene("GamePlay"),
    state("GamePlay")}, 18.0f},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Paths, LevelFlowHud, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
