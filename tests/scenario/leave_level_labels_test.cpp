// The buttons that leave a level say where they lead: on the failed, completed and pause panels a
// tap on each one (through the pointer, as a finger) lands on the main menu's screen its label
// names. The HUD's Home lands on the level selection and its LevelSelection on the first screen.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/frame_system.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "level_flow_support.h"
#include "state/game_constants.h"

namespace {

// The words a button must say for the main menu screen it lands on.
const std::map<std::string, std::string> kScreenWords = {{"LevelSelectionPanel", "Levels"},
                                                         {"MainMenuPanel", "Main Menu"}};

// Ends the level the case needs at `at` seconds (a direct state write sets the scene up: the tap
// is what is proven), reads the tapped button's label while its panel is open and which screen
// of the main menu shows once it has come up.
class Probe : public kb::FrameSystem {
 public:
  Probe(std::string panel, std::string button, const char* endState)
      : kb::FrameSystem(1000), panel_(std::move(panel)), button_(std::move(button)), endState_(endState) {}
  std::string label, screen;

  void afterLateUpdate(kb::World& w) override {
    const std::string& scene = w.scenes().activeSceneName();
    if (scene == "GamePlay") {
      if (endState_ && !ended_ && w.unscaledTime() > 1.0) {
        ended_ = true;
        GameConstants::currentGameState =
            std::string(endState_) == "failed" ? GameState::LevelFailed : GameState::LevelCompleted;
      }
      if (kb::SceneObject* l = w.find("HUD/Panels/" + panel_ + "/" + button_ + "/Label"))
        if (auto* t = l->getComponent<kb::Text>()) label = t->text;
    } else if (scene == "MainMenu") {
      for (const char* s : {"LevelSelectionPanel", "MainMenuPanel"})
        if (kb::SceneObject* o = w.find(std::string("Canvas/") + s); o && o->activeInHierarchy()) screen = s;
    }
  }

 private:
  std::string panel_, button_;
  const char* endState_;
  bool ended_ = false;
};

struct LeaveCase {
  const char* name;
  const char* panel;
  const char* button;
  const char* end;     // "failed", "completed" or nullptr (the pause button opens the panel)
  const char* screen;  // where the tap lands
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeaveLevelLabels : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveLevelLabels, TheLabelNamesTheScreenTheTapLandsOn) {
  const LeaveCase& c = GetParam();
  Probe probe(c.panel, c.button, c.end);
  kbtest::ScenarioOptions o;
  o.scene = "GamePlay";
  o.level = 0;
  o.seconds = 5.5f;
  o.noAds = true;
  // The end panel opens a second of game time (two real seconds at half speed) after the end.
  // The opening hides the controls: its pause is the back key.
  o.input = std::string(c.end ? "" : "1.0 back\n") + "3.5 tap " + c.button + "\n";
  o.beforeFirstFrame = [&probe](kb::World& w) { w.addSystem(&probe); };
  auto run = kbtest::runScenario(o);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(run.has("scene", {{"name", "MainMenu"}}));
  EXPECT_EQ(probe.screen, c.screen);
  ASSERT_TRUE(kScreenWords.count(probe.screen)) << "landed on no screen of the main menu";
  EXPECT_EQ(probe.label, kScreenWords.at(probe.screen)) << c.button << " on " << c.panel;
}

// clang-format off
const LeaveCase kCases[] = {
  {"FailedHome", "LevelFailedPanel", "HomeButton", "failed", "LevelSelectionPanel"},
  {"FailedLevelSelection", "LevelFailedPanel", "LevelSelectionButton", "failed", "MainMenuPanel"},
  {"CompletedHome", "LevelCompletedPanel", "HomeButton", "completed", "LevelSelectionPanel"},
  {"CompletedLevelSelection", "LevelCompletedPanel", "LevelSelectionButton", "completed", "MainMenuPanel"},
  {"PausedHome", "PausePanel", "HomeButton", nullptr, "LevelSelectionPanel"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Panels, LeaveLevelLabels, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
