// What the HUD tells the player in a fight, read off the screen's widgets frame by frame in played
// levels: the objective's running count, the checkpoint's "not yet" line, the guard's health bar
// while he fights, the hurt flash and shake, and the notice for an empty missile weapon.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/frame_system.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "hero/hero_ctrl.h"
#include "level_flow_support.h"
#include "state/game_constants.h"
#include "support/level_bot.h"

namespace {

// One frame as the player sees it once every step has run.
struct Shown {
  double t = 0;
  bool count = false;  // the objective's count badge
  std::string countText, label;
  std::string objective;  // the objective panel's body while it shows
  std::string notice;     // the empty-stock notice while it shows
  bool flash = false;     // the hurt flash
  bool bar = false;       // the watched guard's health bar
  bool barExists = false;
  int arrowKills = 0, health = 0;
  float shake = 0.0f;   // degrees the main camera's picture is turned by
  glm::vec3 eye{0.0f};  // where the main camera's object stands
};

std::string textAt(kb::World& w, const char* path, bool* shown = nullptr) {
  kb::SceneObject* o = w.find(path);
  if (shown) *shown = o != nullptr;
  if (!o) return {};
  const auto* t = o->getComponent<kb::Text>();
  return t ? t->text : std::string();
}

class Probe : public kb::FrameSystem {
 public:
  explicit Probe(std::string guard = {}) : kb::FrameSystem(1000), guard_(std::move(guard)) {}
  std::vector<Shown> frames;

  void afterLateUpdate(kb::World& w) override {
    Shown s;
    s.t = w.unscaledTime();
    s.countText = textAt(w, "HUD/Controls/ObjectiveProgress/Count", &s.count);
    s.label = textAt(w, "HUD/Controls/ObjectiveProgress/Label");
    s.objective = textAt(w, "HUD/Panels/ObjectivePanel/Body");
    s.notice = textAt(w, "HUD/Controls/AmmoNotice/Text");
    s.flash = w.find("HUD/Controls/HurtFlash") != nullptr;
    for (kb::SceneObject* g : w.findAllWithTag("Enemy")) {
      if (g->name() != guard_) continue;
      kb::Transform* bar = g->transform().find("GuardHealthBar");
      s.barExists = bar != nullptr;
      s.bar = bar && bar->object().activeInHierarchy();
    }
    s.arrowKills = GameConstants::EnemyDiedByArrowCounter;
    if (kb::Camera* lens = kb::Camera::main()) {
      s.shake = glm::degrees(glm::angle(lens->viewOffset));
      s.eye = lens->transform().position();
    }
    if (kb::SceneObject* ninja = w.find("Ninja"))
      if (auto* hero = ninja->getComponent<HeroCtrl>()) s.health = hero->currentHealth;
    frames.push_back(s);
  }

 private:
  std::string guard_;
};

// The opening of a level: skip the cut scene and close the objective (a story level has no camera
// flight after it); play, and the guards, begin then.
constexpr const char* kOpening = "2.3 tap SkipButton\n2.8 tap ObjectiveButton\n";

kbtest::ScenarioOptions level(int n, float seconds, std::string input, Probe& probe) {
  kbtest::ScenarioOptions o;
  o.scene = "GamePlay";
  o.level = n;
  o.seconds = seconds;
  o.input = std::move(input);
  o.noAds = true;
  o.beforeFirstFrame = [&probe](kb::World& w) { w.addSystem(&probe); };
  return o;
}

TEST(CombatHud, TheCountOnLevelOneFollowsTheArrowKillsOfPlay) {
  // The level bot plays level 1 with the player's controls alone: it shoots the two lookouts.
  Probe probe;
  auto bot = std::make_shared<kbtest::LevelBot>(kbtest::LevelBot::goalFor(1, false));
  kbtest::ScenarioOptions o = level(1, 150.0f, "", probe);
  o.beforeFirstFrame = [&probe, bot](kb::World& w) {
    bot->install(w);
    w.addSystem(&probe);
  };
  const kbtest::ScenarioRun run = kbtest::runScenario(o);
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(run.has("var", {{"name", "currentGameState"}, {"value", "LevelCompleted"}}));

  std::vector<std::string> seen;
  for (const Shown& s : probe.frames) {
    if (!s.count) continue;
    EXPECT_EQ(s.label, "Arrow kills");
    // The count is the arrow kills of this very frame, up to the two the checkpoint asks.
    EXPECT_EQ(s.countText, std::to_string(std::min(s.arrowKills, 2)) + " / 2") << "at " << s.t;
    if (seen.empty() || seen.back() != s.countText) seen.push_back(s.countText);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0 / 2", "1 / 2", "2 / 2"}));
}

TEST(CombatHud, TheGuardsACheckpointNamesAreCountedOnLevel8) {
  // Level 8's checkpoint before the throne waits for the five captains and the King.
  Probe probe;
  const kbtest::ScenarioRun run = kbtest::runScenario(level(8, 5.0f, kOpening, probe));
  ASSERT_EQ(run.status, 0) << run.error;
  const Shown& last = probe.frames.back();
  ASSERT_TRUE(last.count) << "no count in play";
  EXPECT_EQ(last.label, "Guards");
  EXPECT_EQ(last.countText, "0 / 6");
}

TEST(CombatHud, ACheckpointReachedTooEarlySaysWhatIsStillMissing) {
  // Level 3 completes at six kills. The hero starts 3 m before its checkpoint (the guards asleep)
  // and walks in once play has begun.
  Probe probe;
  kbtest::ScenarioOptions o = level(3, 6.0f, std::string(kOpening) + "3.6 axis Vertical 1\n", probe);
  o.afterSceneLoad = kbtest::heroBeforeTheLastCheckpoint();
  const kbtest::ScenarioRun run = kbtest::runScenario(o);
  ASSERT_EQ(run.status, 0) << run.error;

  const std::string objective = GameConstants::objectiveTexts[3];
  std::vector<std::string> panels;
  for (const Shown& s : probe.frames)
    if (!s.objective.empty() && (panels.empty() || panels.back() != s.objective)) panels.push_back(s.objective);
  ASSERT_EQ(panels.size(), 2u) << "the opening's objective, then the checkpoint's";
  EXPECT_EQ(panels[0], objective) << "nothing is missing before play begins";
  EXPECT_EQ(panels[1], objective + "\n\nNot yet: 6 more kills.");
  std::string lastCount;
  for (const Shown& s : probe.frames)
    if (s.count) lastCount = s.countText;
  EXPECT_EQ(lastCount, "0 / 6") << "the count in play";
}

// Level 0 as a newcomer comes to his first fight, by the controls alone: the sword drawn, the stick
// forward along the road for seven seconds, then he stands and only watches. The road's patrol
// notices him, comes up and strikes every few seconds.
kbtest::ScenarioOptions firstFight(Probe& probe, Probe& far) {
  kbtest::ScenarioOptions o = level(0, 24.0f,
                                    std::string(kOpening) +
                                        "3.0 press SelectWeapon\n"
                                        "3.6 axis Vertical 1\n3.6 axis Horizontal -0.3\n"
                                        "10.6 axis Vertical 0\n10.6 axis Horizontal 0\n",
                                    probe);
  o.beforeFirstFrame = [&](kb::World& w) {
    w.addSystem(&probe);
    w.addSystem(&far);
  };
  return o;
}

TEST(CombatHud, AGuardFightingTheHeroShowsHisBarAndEachBlowFlashesTheScreensEdge) {
  // The carter's mate, by the cart further down the road, never notices him meanwhile.
  Probe probe("RoadPatrol");
  Probe far("CartTalkerB");
  const kbtest::ScenarioRun run = kbtest::runScenario(firstFight(probe, far));
  ASSERT_EQ(run.status, 0) << run.error;

  int barFrames = 0, flashFrames = 0, blows = 0, fightFrames = 0;
  for (std::size_t i = 1; i < probe.frames.size(); ++i) {
    const Shown& s = probe.frames[i];
    if (s.barExists && blows > 0) {
      ++fightFrames;
      barFrames += s.bar;
    }
    flashFrames += s.flash;
    EXPECT_FALSE(s.count) << "level 0 counts nothing";
    if (s.health < probe.frames[i - 1].health) {
      ++blows;
      EXPECT_TRUE(s.flash) << "no flash for the blow at " << s.t;
      EXPECT_TRUE(s.bar) << "the guard who struck shows no bar at " << s.t;
      // The flash fades within half a second.
      const double after = s.t + 0.5;
      for (const Shown& later : probe.frames) {
        if (later.t > after && later.t < after + 0.1 && later.health == s.health) {
          EXPECT_FALSE(later.flash) << "the flash of the blow at " << s.t << " still shows at " << later.t;
        }
      }
    }
  }
  EXPECT_GE(blows, 2) << "the guard should have struck the standing hero";
  EXPECT_GT(barFrames, fightFrames * 3 / 4) << "the bar shows throughout the fight";
  EXPECT_LT(flashFrames, barFrames / 2);
  for (const Shown& s : far.frames) {
    EXPECT_FALSE(s.bar) << "a guard who has not noticed the hero shows a bar at " << s.t;
  }
}

// The same fight shakes the view at each blow, briefly and as hard as the blow hurts; with the
// player's "camera_shake" at 0 nothing shakes, and the two plays are the same play: every line of
// the trace and every place of the camera's object alike, for the shake only turns the picture.
TEST(CombatHud, EachBlowShakesTheViewBrieflyAndTheShakeChangesNothingInPlay) {
  Probe probe("RoadPatrol"), far("CartTalkerB");
  const kbtest::ScenarioRun run = kbtest::runScenario(firstFight(probe, far));
  ASSERT_EQ(run.status, 0) << run.error;
  Probe still("RoadPatrol"), stillFar("CartTalkerB");
  kbtest::ScenarioOptions off = firstFight(still, stillFar);
  off.store["camera_shake"] = 0;
  off.runName = "shake-off";
  const kbtest::ScenarioRun calm = kbtest::runScenario(off);
  ASSERT_EQ(calm.status, 0) << calm.error;

  int blows = 0;
  for (std::size_t i = 1; i < probe.frames.size(); ++i) {
    const Shown& s = probe.frames[i];
    if (s.health >= probe.frames[i - 1].health) continue;
    ++blows;
    const int blow = probe.frames[i - 1].health - s.health;
    EXPECT_GT(s.shake, 0.0f) << "no shake for the blow at " << s.t;
    // At most a few degrees, and about 15 degrees for the whole of his 100 health.
    double peak = 0.0;
    for (std::size_t j = i; j < probe.frames.size() && probe.frames[j].t < s.t + 0.1; ++j)
      peak = std::max(peak, static_cast<double>(probe.frames[j].shake));
    EXPECT_LE(peak, 3.0 * 1.6) << "the blow at " << s.t;
    EXPECT_NEAR(peak, std::min(3.0, 0.15 * blow), std::min(3.0, 0.15 * blow) * 0.35)
        << "a blow of " << blow << " at " << s.t;
    // Still again within a third of a second, unless another blow came.
    for (const Shown& later : probe.frames) {
      if (later.t > s.t + 0.32 && later.t < s.t + 0.45 && later.health == s.health) {
        EXPECT_EQ(later.shake, 0.0f) << "the shake of the blow at " << s.t << " goes on at " << later.t;
      }
    }
  }
  ASSERT_GE(blows, 2);
  int shaken = 0;
  for (const Shown& s : probe.frames) shaken += s.shake > 0.0f;
  EXPECT_LT(shaken, static_cast<int>(probe.frames.size()) / 5) << "the view is still between blows";

  for (const Shown& s : still.frames) ASSERT_EQ(s.shake, 0.0f) << "shaken at " << s.t << " with the shake off";
  ASSERT_EQ(run.events.size(), calm.events.size());
  for (std::size_t i = 0; i < run.events.size(); ++i)
    ASSERT_EQ(run.events[i].data.dump(), calm.events[i].data.dump()) << "the plays part at line " << i;
  ASSERT_EQ(probe.frames.size(), still.frames.size());
  for (std::size_t i = 0; i < probe.frames.size(); ++i)
    ASSERT_EQ(probe.frames[i].eye, still.frames[i].eye)
        << "the camera's object moved by the shake at " << probe.frames[i].t;
}

TEST(CombatHud, AnEmptyMissileWeaponIsNamedWhenThePlayerReachesForIt) {
  // Level 1 with one arrow and no shurikens: a throw names the missing shurikens; the bow drawn
  // shoots its arrow, the refill offer that follows is closed, and the next shot names the arrows;
  // so does the weapon change from the sword, whose next weapon is the bow.
  Probe probe;
  kbtest::ScenarioOptions o = level(1, 12.6f,
                                    std::string(kOpening) +
                                        "3.8 press Throw\n"
                                        "5.6 press SelectWeapon\n6.1 press SelectWeapon\n"
                                        "6.9 press Punch\n"
                                        "8.6 tap ResumeButton\n9.2 press Punch\n"
                                        "10.0 press SelectWeapon\n10.8 press SelectWeapon\n12.2 press SelectWeapon\n",
                                    probe);
  o.afterSceneLoad = [](kb::World& w, const std::string& scene) {
    if (scene != "GamePlay") return;
    auto* hero = w.find("Ninja")->getComponent<HeroCtrl>();
    hero->maxArrowContains = 1;
    hero->maxSurrikenContains = 0;
  };
  const kbtest::ScenarioRun run = kbtest::runScenario(o);
  ASSERT_EQ(run.status, 0) << run.error;

  auto noticeAt = [&](double from, double to) {
    std::string n;
    for (const Shown& s : probe.frames)
      if (s.t >= from && s.t < to && !s.notice.empty()) n = s.notice;
    return n;
  };
  EXPECT_EQ(noticeAt(0.0, 3.8), "");
  EXPECT_EQ(noticeAt(3.8, 4.0), "no shurikens");
  EXPECT_EQ(noticeAt(5.6, 6.9), "") << "drawing the bow with an arrow left names nothing";
  ASSERT_TRUE(run.has("var", {{"name", "hero.maxArrowContains"}, {"value", 0}})) << "the arrow was not shot";
  EXPECT_EQ(noticeAt(9.2, 9.4), "no arrows");
  EXPECT_EQ(noticeAt(7.0, 8.6), "") << "the shot that took the last arrow names nothing";
  EXPECT_EQ(noticeAt(11.0, 12.2), "") << "putting the bow away and drawing the sword name nothing";
  bool swordBeforeTheChange = false;
  for (const kbtest::TraceEvent* e : run.all("var", {{"name", "hero.weaponState"}, {"value", "Sword"}}))
    swordBeforeTheChange |= e->t > 10.8 && e->t < 12.2;
  ASSERT_TRUE(swordBeforeTheChange) << "the sword was not in hand for the last change";
  EXPECT_EQ(noticeAt(12.2, 12.4), "no arrows");
}

}  // namespace
