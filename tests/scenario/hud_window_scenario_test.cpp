// The HUD in a played level, headless: the minimap and the arrow camera's inset never draw over a
// panel or the cut-scene dialog; a window that loses the focus pauses the level through the pause
// path and is silent until the focus returns (the script's `focus` lines take the window's path).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/frame_system.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/ui_viewport.h"
#include "level_flow_support.h"

namespace {

// One frame as the player sees it once every step has run.
struct Seen {
  double t = 0;
  bool mapDrawn = false, arrowDrawn = false;
  bool mapRim = false;  // the rim of the minimap's frame
  std::string cover;    // the panel or dialog on screen, "" in play
  bool muted = false;
};

// Looks at the frame after the late step, placing the inset cameras as the renderer does.
class Probe : public kb::FrameSystem {
 public:
  Probe() : kb::FrameSystem(1000) {}
  std::vector<Seen> frames;

  void afterLateUpdate(kb::World& w) override {
    Seen s;
    s.t = w.unscaledTime();
    for (kb::UiViewport* vp : w.findObjectsOfType<kb::UiViewport>()) {
      vp->apply();
      const auto* cam = vp->getComponent<kb::Camera>();
      const bool drawn = cam && cam->enabled();
      (vp->frame.find("MapFrame") != std::string::npos ? s.mapDrawn : s.arrowDrawn) |= drawn;
    }
    if (kb::SceneObject* rim = w.find("HUD/Controls/MapFrame/Top")) s.mapRim = rim->activeInHierarchy();
    if (kb::SceneObject* panels = w.find("HUD/Panels"))
      for (kb::Transform* p : panels->transform().children())
        if (p->object().activeInHierarchy()) s.cover = p->object().name();
    if (s.cover.empty() && w.find("CutSceneCanvas/CutSceneDialog")) s.cover = "CutSceneDialog";
    if (const auto* mixer = w.service<kb::AudioMixer>()) s.muted = mixer->muted();
    frames.push_back(s);
  }
};

kbtest::ScenarioRun play(Probe& probe, int level, const std::string& script, float seconds, bool atTheGate = true) {
  kbtest::ScenarioOptions o;
  o.scene = "GamePlay";
  o.level = level;
  o.seconds = seconds;
  o.input = script;
  o.noAds = true;
  // Level 0 starts 1.5 m short of the gate that ends it.
  if (level == 0 && atTheGate) o.settings["dev_start"] = "GateRing";
  o.beforeFirstFrame = [&probe](kb::World& w) { w.addSystem(&probe); };
  return kbtest::runScenario(o);
}

// Whether the frames never show a camera over a cover, and which covers came up.
std::set<std::string> expectNothingOverCovers(const Probe& probe) {
  std::set<std::string> covers;
  for (const Seen& s : probe.frames) {
    if (s.cover.empty()) continue;
    covers.insert(s.cover);
    EXPECT_FALSE(s.mapDrawn) << "the minimap over " << s.cover << " at " << s.t;
    EXPECT_FALSE(s.arrowDrawn) << "the arrow camera over " << s.cover << " at " << s.t;
  }
  return covers;
}

TEST(HudWindow, MinimapNeverDrawsOverAPanelOrTheCutSceneDialog) {
  Probe probe;
  // The cut scene's dialog plays for a while; after the opening the map is switched on, the game
  // paused and resumed, and the hero walks into the gate: the completed panel opens 2 s later.
  const auto run = play(probe, 0,
                        "5.0 tap SkipButton\n5.6 tap ObjectiveButton\n6.2 tap SkipButton\n"
                        "6.6 tap MapButton\n7.0 tap PauseButton\n7.5 tap ResumeButton\n"
                        "8.0 axis Vertical 1\n",
                        12.0f);
  ASSERT_EQ(run.status, 0) << run.error;
  const std::set<std::string> covers = expectNothingOverCovers(probe);
  int map = 0;
  for (const Seen& s : probe.frames) {
    map += s.mapDrawn;
    EXPECT_EQ(s.mapRim, s.mapDrawn) << "the frame's rim without its map, or the map without it, at " << s.t;
  }
  EXPECT_GT(map, 30) << "the minimap never showed in play";
  for (const char* c : {"CutSceneDialog", "ObjectivePanel", "PausePanel", "LevelCompletedPanel"})
    EXPECT_TRUE(covers.count(c)) << c << " never came up";
}

TEST(HudWindow, ArrowCameraNeverDrawsOverThePausePanel) {
  Probe probe;
  // Level 1 gives the bow five arrows: past the opening the bow is drawn, one arrow is shot (it
  // flies from about 6 s, its camera on for a second) and the game paused while it flies.
  const auto run = play(probe, 1,
                        "2.3 tap SkipButton\n3.0 tap ObjectiveButton\n"
                        "3.3 press SelectWeapon\n3.8 press SelectWeapon\n"
                        "5.0 press Punch\n6.3 tap PauseButton\n",
                        7.8f);
  ASSERT_EQ(run.status, 0) << run.error;
  const std::set<std::string> covers = expectNothingOverCovers(probe);
  int arrow = 0;
  for (const Seen& s : probe.frames) arrow += s.arrowDrawn;
  EXPECT_GT(arrow, 10) << "the arrow camera never showed in play";
  EXPECT_TRUE(covers.count("PausePanel"));
}

TEST(HudWindow, LosingTheFocusPausesLikeThePauseButtonAndMutesUntilItReturns) {
  Probe probe;
  // The focus goes while the objective panel is open (nothing more happens), then in play. The
  // hero stays at the level's start: at the gate its guard strikes him, and the blow's sound would
  // hold the effects over the pause's click.
  const auto run = play(probe, 0,
                        "2.3 tap SkipButton\n2.6 focus lost\n2.8 focus gained\n3.0 tap ObjectiveButton\n"
                        "3.6 tap SkipButton\n4.0 focus lost\n5.0 focus gained\n5.5 tap ResumeButton\n",
                        6.0f, false);
  ASSERT_EQ(run.status, 0) << run.error;
  const std::string missing = kbtest::missingInOrder(
      run, {{"var", {{"name", "hud.currentMeue"}, {"value", "LevelObjective"}}},
            {"var", {{"name", "currentGameState"}, {"value", "GamePlay"}}},
            // PauseLevel's own steps: a click, the dialog music, the pause panel and the pointer.
            {"sound", {{"kind", "effect"}, {"slot", 0}}},
            {"sound", {{"kind", "music"}, {"slot", 4}}},
            {"pointer", {{"visible", true}}},
            {"var", {{"name", "currentGameState"}, {"value", "LevelPaused"}}},
            {"var", {{"name", "hud.currentMeue"}, {"value", "LevelPaused"}}},
            {"var", {{"name", "currentGameState"}, {"value", "GamePlay"}}}});
  EXPECT_EQ(missing, "");
  const auto paused = run.first("var", {{"name", "currentGameState"}, {"value", "LevelPaused"}});
  ASSERT_NE(paused, nullptr);
  EXPECT_NEAR(paused->t, 4.0, 0.05) << "paused by the focus loss, not later";
  EXPECT_EQ(run.all("var", {{"name", "currentGameState"}, {"value", "LevelPaused"}}).size(), 1u)
      << "the focus lost over the objective panel paused too";
  for (const Seen& s : probe.frames) {
    const bool away = (s.t > 2.62 && s.t < 2.78) || (s.t > 4.02 && s.t < 4.98);
    const bool back = s.t < 2.58 || (s.t > 2.82 && s.t < 3.98) || s.t > 5.02;
    if (away) {
      EXPECT_TRUE(s.muted) << s.t;
    }
    if (back) {
      EXPECT_FALSE(s.muted) << s.t;
    }
  }
  // Still paused when the focus came back: the player resumes.
  const auto resumed = run.all("var", {{"name", "currentGameState"}, {"value", "GamePlay"}});
  ASSERT_FALSE(resumed.empty());
  EXPECT_GT(resumed.back()->t, 5.4);
}

}  // namespace
