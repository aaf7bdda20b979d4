// The start of a level as the program plays it, driven by the input script's taps, keys and
// focus events and read back from the trace (and, where the trace has nothing to say, from a
// probe that looks at the scene after each frame): the cut scene with its music, the objective,
// play; what the opening lets through and what it waits for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/core.h"
#include "engine/core/frame_system.h"
#include "engine/physics/rigid_body.h"
#include "state/game_constants.h"
#include "support/scenario.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// What the scene shows after each frame: where the hero stands, and which of the start's
// panels and buttons are on screen.
struct Look {
  double t;
  glm::vec3 hero{0.0f};
  bool controls = false, pausePanel = false, objectivePanel = false, openingSkip = false, flightSkip = false;
};

struct Probe : kb::FrameSystem {
  std::vector<Look> looks;
  void afterLateUpdate(kb::World& w) override {
    if (w.scenes().activeSceneName() != "GamePlay") return;
    Look l{w.time()};
    auto shown = [&](const char* path) {
      kb::SceneObject* o = w.find(path);
      return o && o->activeInHierarchy();
    };
    if (kb::SceneObject* hero = w.find("Ninja")) l.hero = hero->transform().position();
    l.controls = shown("HUD/Controls");
    l.pausePanel = shown("HUD/Panels/PausePanel");
    l.objectivePanel = shown("HUD/Panels/ObjectivePanel");
    l.openingSkip = shown("CutSceneCanvas/SkipButton");
    l.flightSkip = shown("CutSceneCanvas/Sequence/SkipButton");
    looks.push_back(l);
  }
  // The last look at or before `t`.
  const Look& at(double t) const {
    const Look* found = &looks.front();
    for (const Look& l : looks)
      if (l.t <= t) found = &l;
    return *found;
  }
};

kbtest::ScenarioRun play(Probe& probe, kbtest::ScenarioOptions o, int challenge = -1) {
  auto before = o.beforeFirstFrame;
  o.beforeFirstFrame = [&probe, before, challenge](kb::World& w) {
    w.addSystem(&probe);
    if (challenge >= 0) {  // as accepting the challenge on a completed panel leaves the game
      GameConstants::isDungeonModeActivated = true;
      GameConstants::currentDungeonLevel = challenge;
    }
    if (before) before(w);
  };
  return kbtest::runScenario(o);
}

std::vector<int> musicSlots(const kbtest::ScenarioRun& run) {
  std::vector<int> slots;
  for (const auto* m : run.all("sound", {{"kind", "music"}}))
    if (m->data["slot"] != 0) slots.push_back(m->data["slot"].get<int>());  // past the menu music
  return slots;
}

TEST(CutSceneScript, SkipLeadsToTheObjectiveAndItsButtonToPlay) {
  auto run = kbtest::runScenario(
      {.scene = "GamePlay", .seconds = 8.0f, .input = "3.5 tap SkipButton\n6.0 tap ObjectiveButton\n", .level = 0});
  ASSERT_EQ(run.status, 0) << run.error;
  // Cut-scene, dialog, gameplay music.
  ASSERT_EQ(musicSlots(run), (std::vector<int>{5, 4, 1}));
  const auto music = run.all("sound", {{"kind", "music"}});
  EXPECT_NEAR(music[music.size() - 3]->t, 2.0, 2 * kFrame) << "the cut scene starts 2 s in";
  EXPECT_NEAR(music[music.size() - 2]->t, 3.5 + 0.2, 3 * kFrame) << "the objective 0.2 s after the skip";
  EXPECT_NEAR(music.back()->t, 6.0, 2 * kFrame);

  EXPECT_EQ(run.values("currentGameState"), (std::vector<nlohmann::json>{"GamePlay", "LevelObjective", "GamePlay"}));
  EXPECT_EQ(run.values("hud.currentMeue"), (std::vector<nlohmann::json>{"LevelObjective", "GamePlayHUD"}));
  // Level 0's opening flew over the guards and the gate: no flight follows, play begins.
  EXPECT_EQ(run.values("isLevelOpening"), (std::vector<nlohmann::json>{true, false}));
  const kbtest::TraceEvent* done = run.first("log", {{"text", "CutSceneCompleted:E1:Lvl:0"}});
  ASSERT_NE(done, nullptr);
  EXPECT_NEAR(done->t, 6.0, 2 * kFrame);
}

// Keys and buttons during the opening: the stick held, a weapon drawn, a punch, a jump; the back
// key and the pause key pause and resume meanwhile. Nothing reaches the hero until the objective
// closes; then the stick held all along walks him.
TEST(LevelStartScript, NoControlReachesTheHeroBeforePlayButBackAndPauseStillPause) {
  Probe probe;
  const auto run = play(probe, {.scene = "GamePlay",
                                .seconds = 8.5f,
                                .input = "0.5 axis Vertical 1\n0.6 press SelectWeapon\n1.0 press Punch\n"
                                         "1.2 press Jump\n1.5 back\n1.8 back\n3.0 press Pause\n3.5 press Pause\n"
                                         "4.0 press SelectWeapon\n4.5 press Kick\n5.0 tap SkipButton\n"
                                         "6.0 tap ObjectiveButton\n",
                                .level = 0,
                                .noAds = true});  // the pause's interstitial would cover the opening
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.values("currentGameState"),
            (std::vector<nlohmann::json>{"GamePlay", "LevelPaused", "GamePlay", "LevelPaused", "GamePlay",
                                         "LevelObjective", "GamePlay"}));
  EXPECT_EQ(run.values("hero.weaponState"), (std::vector<nlohmann::json>{"None"})) << "no weapon drawn";
  EXPECT_EQ(run.values("hero.baseState"), (std::vector<nlohmann::json>{"Base"}));
  const glm::vec3 start = probe.at(0.1).hero;
  EXPECT_LT(glm::distance(probe.at(5.95).hero, start), 0.1f) << "walked during the opening";
  EXPECT_GT(glm::distance(probe.at(8.4).hero, start), 1.5f) << "the held stick walks him once play begins";
  EXPECT_FALSE(probe.at(5.95).controls) << "no controls on screen before play";
  EXPECT_TRUE(probe.at(6.1).controls);
  // The opening's clock stood still over the pause in its first two seconds.
  const kbtest::TraceEvent* cutScene = run.first("sound", {{"kind", "music"}, {"slot", 5}});
  ASSERT_NE(cutScene, nullptr);
  EXPECT_NEAR(cutScene->t, 2.3, 3 * kFrame);
}

// A pause or a focus loss in the first two seconds, in a challenge (whose opening is followed by
// a flight over the challenge's road): the flight still waits for the objective, its skip never
// shows beside the opening's, and the controls come back only when it ends.
TEST(LevelStartScript, APauseInTheFirstTwoSecondsLeavesTheFlightForAfterTheObjective) {
  struct Case {
    const char* name;
    const char* pause;
  };
  for (const Case c : {Case{"back key", "0.5 back\n1.0 back\n"},
                       Case{"focus loss", "0.5 focus lost\n0.8 focus gained\n1.0 tap ResumeButton\n"}}) {
    SCOPED_TRACE(c.name);
    Probe probe;
    const auto run = play(probe,
                          {.scene = "GamePlay",
                           .seconds = 16.0f,
                           .input = std::string(c.pause) + "4.0 tap SkipButton\n5.0 tap ObjectiveButton\n",
                           .level = 0,
                           .noAds = true,
                           .runName = std::string("pause-first-2s-") + (c.name[0] == 'b' ? "back" : "focus")},
                          0);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.values("currentGameState"),
              (std::vector<nlohmann::json>{"GamePlay", "LevelPaused", "GamePlay", "LevelObjective", "GamePlay"}));
    for (const Look& l : probe.looks) {
      EXPECT_FALSE(l.openingSkip && l.flightSkip) << "both skips at " << l.t;
      if (l.t < 5.0) {
        EXPECT_FALSE(l.flightSkip || l.controls) << "flight or controls at " << l.t;
      }
    }
    EXPECT_TRUE(probe.at(5.2).flightSkip) << "the flight follows the objective";
    const kbtest::TraceEvent* done = run.first("log", {{"text", "CutSceneCompleted:E1:Dungeon:0"}});
    ASSERT_NE(done, nullptr);
    EXPECT_NEAR(done->t, 5.0 + 9.0, 3 * kFrame);
    EXPECT_FALSE(probe.at(13.9).controls);
    EXPECT_TRUE(probe.at(14.2).controls);
    const auto opening = run.all("var", {{"name", "isLevelOpening"}, {"value", false}});
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_NEAR(opening[0]->t, done->t, kFrame) << "play begins as the flight ends";
  }
}

// The back key as the cut scene ends (its dialog closing, the objective 0.1 s away): the pause
// panel opens alone, and the objective waits for the resume.
TEST(LevelStartScript, OnePanelAtATimeTheObjectiveWaitsForTheResume) {
  Probe probe;
  const auto run = play(probe, {.scene = "GamePlay",
                                .seconds = 7.0f,
                                .input = "3.0 tap SkipButton\n3.1 back\n5.0 back\n",
                                .level = 0,
                                .noAds = true});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.values("currentGameState"),
            (std::vector<nlohmann::json>{"GamePlay", "LevelPaused", "GamePlay", "LevelObjective"}));
  for (const Look& l : probe.looks) EXPECT_FALSE(l.pausePanel && l.objectivePanel) << "two panels at " << l.t;
  EXPECT_TRUE(probe.at(4.9).pausePanel);
  const kbtest::TraceEvent* objective = run.first("var", {{"name", "currentGameState"}, {"value", "LevelObjective"}});
  ASSERT_NE(objective, nullptr);
  EXPECT_GT(objective->t, 5.0) << "after the resume, not under the pause";
  EXPECT_LT(objective->t, 5.3);
}

// A level completed during its opening (the hero set down in level 0's gate checkpoint as the
// cut scene plays) stays completed: the opening ends without asking for the objective. No control
// reaches the hero before play begins, so only such a set-up gets him there: this is the opening's
// own rule for a checkpoint reached meanwhile, not something a player does.
TEST(LevelStartScript, ALevelCompletedDuringTheOpeningStaysCompleted) {
  Probe probe;
  kbtest::ScenarioOptions o{.scene = "GamePlay", .seconds = 10.0f, .input = "", .level = 0};
  bool placed = false;
  auto inTheRing = std::make_shared<std::function<void(kb::World&)>>([&placed](kb::World& w) {
    if (placed || w.time() < 3.0) return;
    kb::SceneObject* ring = w.find("Level0/GateRing");
    kb::SceneObject* hero = w.find("Ninja");
    if (!ring || !hero) return;
    placed = true;
    if (auto* body = hero->getComponent<kb::RigidBody>()) body->setPosition(ring->transform().position());
    hero->transform().setPosition(ring->transform().position());
  });
  struct Setter : kb::FrameSystem {
    std::shared_ptr<std::function<void(kb::World&)>> fn;
    void afterLateUpdate(kb::World& w) override { (*fn)(w); }
  } setter;
  setter.fn = inTheRing;
  o.beforeFirstFrame = [&setter](kb::World& w) { w.addSystem(&setter); };
  const auto run = play(probe, o);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.values("currentGameState"), (std::vector<nlohmann::json>{"GamePlay", "LevelCompleted"}));
  EXPECT_EQ(run.values("hud.currentMeue"), (std::vector<nlohmann::json>{"LevelObjective", "LevelCompleted"}));
  for (const Look& l : probe.looks) EXPECT_FALSE(l.objectivePanel) << "objective at " << l.t;
  EXPECT_FALSE(probe.at(9.9).openingSkip) << "the opening has ended";
}

// The first interstitial of a level (the loading scene's) covers the opening: its two seconds,
// its music and its first line wait until the player closes the ad.
TEST(LevelStartScript, TheOpeningWaitsWhileTheFirstInterstitialCoversIt) {
  auto run = kbtest::runScenario(
      {.scene = "MainMenu", .seconds = 10.0f, .input = "1.0 tap PlayButton\n1.5 tap Level0\n5.0 tap AdCloseButton\n"});
  ASSERT_EQ(run.status, 0) << run.error;
  const kbtest::TraceEvent* ad = run.first("ad", {{"kind", "interstitial"}});
  const kbtest::TraceEvent* level = run.first("scene", {{"name", "GamePlay"}});
  ASSERT_NE(ad, nullptr);
  ASSERT_NE(level, nullptr);
  ASSERT_LT(ad->t, level->t) << "the ad is on screen as the level comes up";
  const kbtest::TraceEvent* cutScene = run.first("sound", {{"kind", "music"}, {"slot", 5}});
  ASSERT_NE(cutScene, nullptr);
  EXPECT_NEAR(cutScene->t, 5.0 + 2.0, 3 * kFrame) << "two seconds of the opening after the ad's close";
  const kbtest::TraceEvent* typing = run.first("sound", {{"kind", "effect"}, {"slot", 16}});
  ASSERT_NE(typing, nullptr);
  EXPECT_NEAR(typing->t, 5.0 + 2.0 + 2.0, 3 * kFrame) << "the first line types only once it can be read";
}

// Keys and buttons during a challenge's flight after its objective: the stick held, a weapon
// drawn, a punch; the back key pauses and resumes meanwhile. Nothing reaches the hero until the
// flight hands over; then the stick held all along walks him.
TEST(LevelStartScript, NoControlReachesTheHeroDuringTheFlightButBackStillPauses) {
  Probe probe;
  const auto run = play(probe,
                        {.scene = "GamePlay",
                         .seconds = 17.0f,
                         .input = "4.0 tap SkipButton\n5.0 tap ObjectiveButton\n6.0 axis Vertical 1\n"
                                  "6.5 press SelectWeapon\n7.0 press Punch\n7.5 press Jump\n8.0 back\n8.5 back\n"
                                  "9.0 press SelectWeapon\n",
                         .level = 0,
                         .noAds = true},
                        1);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.values("currentGameState"),
            (std::vector<nlohmann::json>{"GamePlay", "LevelObjective", "GamePlay", "LevelPaused", "GamePlay"}));
  const kbtest::TraceEvent* done = run.first("log", {{"text", "CutSceneCompleted:E1:Dungeon:1"}});
  ASSERT_NE(done, nullptr);
  EXPECT_GE(done->t, 5.0 + 9.0 - kFrame);
  EXPECT_LT(done->t, 15.0);
  EXPECT_TRUE(probe.at(7.9).flightSkip) << "the flight was flying";
  EXPECT_EQ(run.values("hero.weaponState"), (std::vector<nlohmann::json>{"None"})) << "no weapon drawn";
  EXPECT_EQ(run.values("hero.baseState"), (std::vector<nlohmann::json>{"Base"}));
  const glm::vec3 start = probe.at(5.9).hero;
  EXPECT_LT(glm::distance(probe.at(done->t - 0.1).hero, start), 0.1f) << "walked during the flight";
  EXPECT_GT(glm::distance(probe.at(16.9).hero, start), 1.5f) << "the held stick walks him once play begins";
}

// Set down a step from the King (the strongest guard, who follows the hero once he has seen
// him), the hero takes no blow through level 8's opening and its objective; the King's first
// strike comes only once play has begun.
TEST(LevelStartScript, TheGuardsStandStillUntilPlayBegins) {
  const auto run = kbtest::runScenario({.scene = "GamePlay",
                                        .seconds = 12.0f,
                                        .input = "6.0 tap SkipButton\n7.0 tap ObjectiveButton\n",
                                        .level = 8,
                                        .noAds = true,
                                        .settings = {{"dev_start", "King"}}});
  ASSERT_EQ(run.status, 0) << run.error;
  const auto play = run.all("var", {{"name", "isLevelOpening"}, {"value", false}});
  ASSERT_EQ(play.size(), 1u);
  EXPECT_NEAR(play[0]->t, 7.0, 2 * kFrame);
  const auto health = run.all("var", {{"name", "hero.currentHealth"}});
  ASSERT_GE(health.size(), 2u) << "the King never struck";
  EXPECT_EQ(health[0]->data["value"], 100);
  EXPECT_GT(health[1]->t, play[0]->t) << "a blow before play began";
  EXPECT_LT(health[1]->data["value"].get<int>(), 100);
}

// An opening that plays to its end was never skipped: it hands over to the objective without the
// skip button's click, which sounds only when the player taps Skip.
TEST(LevelStartScript, AnOpeningThatEndsByItselfPlaysNoClick) {
  struct Case {
    const char* input;
    bool click;
  };
  for (const Case& c : {Case{"", false}, Case{"5.0 tap SkipButton\n", true}}) {
    SCOPED_TRACE(std::string("input: ") + c.input);
    const auto run =
        kbtest::runScenario({.scene = "GamePlay", .seconds = 18.0f, .input = c.input, .level = 3, .noAds = true});
    ASSERT_EQ(run.status, 0) << run.error;
    const kbtest::TraceEvent* objective = run.first("var", {{"name", "currentGameState"}, {"value", "LevelObjective"}});
    ASSERT_NE(objective, nullptr) << "the opening handed over";
    const kbtest::TraceEvent* click = run.first("sound", {{"kind", "effect"}, {"slot", 0}});
    if (c.click) {
      ASSERT_NE(click, nullptr);
      EXPECT_NEAR(click->t, 5.0, 2 * kFrame) << "the tap's click";
    } else {
      EXPECT_EQ(click, nullptr) << "a click at " << click->t << " s with no tap";
      EXPECT_NEAR(objective->t, 2.0 + 15.0 + 0.2, 3 * kFrame) << "the opening ran its whole length";
    }
  }
}

}  // namespace
