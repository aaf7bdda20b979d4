// The opening cut scene of a level in the real gameplay scene: its start, its dialog lines, their
// typing and closing, and the hand-over to the objective panel.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "state/game_constants.h"
#include "ui/cutscene/cut_scene_controller.h"
#include "ui/cutscene/cut_scene_level.h"
#include "ui/hud/hud.h"

using Menu = HUD::GP_Menus;

namespace {

// Level 0's clip: line 0 at 1 s, line 1 at 14.5 s, the end at 28.5 s; the clip starts 2 s in.
constexpr double kLine0 = 3.0, kLine1 = 16.5, kClipEnd = 30.5;

class CutSceneControllerTest : public kbtest::CutSceneLevel {
 protected:
  kb::Text& line() { return *controller->cutSceneTxt; }
  kb::SceneObject& dialog() { return *controller->cutSceneDialog; }
  void runTo(double t) { run(static_cast<float>(t - now())); }
  // A tap of the skip button `at` seconds after the level was loaded, as a player's finger.
  void tapSkipAt(double at) {
    std::ostringstream s;
    s << (w.unscaledTime() + at - now()) << " tap SkipButton\n";
    play(s.str());
  }
};

TEST_F(CutSceneControllerTest, ALevelWithACutSceneRunsItTwoSecondsIn) {
  runTo(1.9);
  EXPECT_EQ(count("music", 5), 0);
  EXPECT_FALSE(active("CutSceneCanvas/SkipButton"));
  EXPECT_FALSE(active("HUD/Controls")) << "the controls wait for play from the start";
  runTo(2.1);
  ASSERT_EQ(count("music", 5), 1);
  EXPECT_NEAR(sounds("music", 5)[0].t, 2.0, 0.05);
  EXPECT_TRUE(active("CutSceneCanvas/SkipButton"));
  EXPECT_FALSE(active("HUD/Controls")) << "the other controls are hidden";
  EXPECT_TRUE(active("CutScene/CutSceneCam")) << "the level's cut-scene camera is shown";
  auto* animator = controller->getComponent<kb::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(animator->getBool("isLevel0"));
  EXPECT_FALSE(animator->getBool("isLevel1"));
  EXPECT_EQ(hud->currentMeue, Menu::LevelObjective) << "no panel yet, and no play either";
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);
}

TEST_F(CutSceneControllerTest, TheFirstLineTypesWithASoundOnEveryFourthLetter) {
  const std::string text = controller->cutSceneTexts[0];
  runTo(kLine0 + 0.05);
  EXPECT_TRUE(dialog().activeInHierarchy());
  EXPECT_EQ(line().text, "") << "a second passes before the first letter";
  runTo(kLine0 + 1.0 + 0.05 * static_cast<double>(text.size()) + 0.1);
  EXPECT_EQ(line().text, text);
  const auto typing = sounds("effect", 16);
  ASSERT_EQ(typing.size(), (text.size() + 3) / 4) << "letters 0, 4, 8, ...";
  EXPECT_NEAR(typing[0].t, kLine0 + 1.0, 0.04);
  for (std::size_t i = 1; i < typing.size(); ++i) EXPECT_NEAR(typing[i].t - typing[i - 1].t, 0.2, 0.02) << i;
}

TEST_F(CutSceneControllerTest, ALineLongerThan240LettersIsStillTypingWhenItsDialogCloses) {
  controller->cutSceneTexts[0] = std::string(300, 'x');
  runTo(kLine0 + 13.0 - 0.05);
  EXPECT_TRUE(dialog().activeInHierarchy());
  runTo(kLine0 + 13.0 + 0.05);
  EXPECT_FALSE(dialog().activeInHierarchy()) << "closed 13 s after it opened";
  const std::size_t atClose = line().text.size();
  EXPECT_NEAR(static_cast<double>(atClose), 240.0, 4.0) << "12 s of letters at 0.05 s";
  runTo(kLine0 + 13.3);
  EXPECT_GT(line().text.size(), atClose) << "the hidden line types on";
  EXPECT_LT(line().text.size(), 300u);
}

TEST_F(CutSceneControllerTest, ClosingShrinksTheDialogAndTheNextLineOpensItAtFullSize) {
  const glm::vec2 full = dialog().getComponent<kb::RectTransform>()->sizeDelta;
  ASSERT_GT(full.x, 0.0f);
  runTo(kLine0 + 13.2);
  EXPECT_FALSE(dialog().activeInHierarchy());
  EXPECT_EQ(dialog().getComponent<kb::RectTransform>()->sizeDelta, glm::vec2(0.0f));
  runTo(kLine1 + 0.1);
  EXPECT_TRUE(dialog().activeInHierarchy());
  EXPECT_EQ(dialog().getComponent<kb::RectTransform>()->sizeDelta, full);
  EXPECT_EQ(line().text, "") << "the new line starts from an empty text";
}

TEST_F(CutSceneControllerTest, TheClipsEndOpensTheObjectivePanelOnceAndEndsTheController) {
  runTo(kClipEnd + 0.15);
  EXPECT_EQ(count("music", 4), 0);
  runTo(kClipEnd + 0.25);
  EXPECT_EQ(count("music", 4), 1);
  EXPECT_EQ(hud->currentMeue, Menu::LevelObjective);
  EXPECT_TRUE(active("HUD/Panels/ObjectivePanel"));
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective);
  EXPECT_FALSE(active("CutScene")) << "the controller deactivated itself";
  EXPECT_FALSE(active("CutSceneCanvas/CutSceneDialog"));
  runTo(kClipEnd + 5.0);
  EXPECT_EQ(count("music", 4), 1);
  EXPECT_EQ(count("music", 5), 1) << "the cut-scene music was not restarted";
}

// Skipping at any moment: before the first line, with a line open, just before and just after a
// line's own closing (whose last step, finding the cut scene ended, then opens the panel first),
// between two lines, with the second line open.
TEST_F(CutSceneControllerTest, SkipAtAnyMomentClosesTheDialogAndOpensTheObjectiveOnce) {
  struct Case {
    double at, opensAfter;
  };
  for (Case c : {Case{2.5, 0.2}, Case{5.0, 0.2}, Case{kLine0 + 12.95, 0.15}, Case{kLine0 + 13.05, 0.05},
                 Case{kLine1 - 0.2, 0.2}, Case{kLine1 + 4.0, 0.2}}) {
    SCOPED_TRACE(c.at);
    load(0);
    tapSkipAt(c.at);
    runTo(c.at + 0.03);
    EXPECT_FALSE(active("CutSceneCanvas/SkipButton"));
    EXPECT_EQ(count("effect", 0), 1) << "the click";
    runTo(c.at + c.opensAfter - 0.03);
    EXPECT_EQ(count("music", 4), 0);
    runTo(c.at + c.opensAfter + 0.03);
    EXPECT_FALSE(active("CutSceneCanvas/CutSceneDialog"));
    ASSERT_EQ(count("music", 4), 1) << "dialog music with the objective panel";
    EXPECT_TRUE(active("HUD/Panels/ObjectivePanel"));
    EXPECT_FALSE(active("CutScene"));
    runTo(c.at + 14.0);
    EXPECT_EQ(count("music", 4), 1) << "no waiting closing routine opens it again";
    EXPECT_EQ(count("music", 5), 1) << "the cut-scene music ran until the panel";
    EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective);
  }
}

TEST_F(CutSceneControllerTest, ALevelWithoutACutSceneShowsTheObjectiveTwoSecondsIn) {
  controller->cutScenes[0] = nullptr;  // the scene data of a level without a cut scene
  runTo(1.9);
  EXPECT_FALSE(active("HUD/Panels/ObjectivePanel"));
  runTo(2.05);
  EXPECT_TRUE(active("HUD/Panels/ObjectivePanel"));
  // The objective first; level 0's data adds its hint line under it.
  EXPECT_EQ(hud->objectiveTxt->text.rfind(GameConstants::objectiveTexts[0], 0), 0u) << hud->objectiveTxt->text;
  EXPECT_FALSE(active("HUD/Controls")) << "they come with play";
  ASSERT_EQ(count("music", 4), 1);
  EXPECT_NEAR(sounds("music", 4)[0].t, 2.0, 0.05);
  EXPECT_EQ(count("music", 5), 0);
  EXPECT_FALSE(active("CutSceneCanvas/SkipButton"));
  EXPECT_FALSE(active("CutScene/CutSceneCam"));
}

TEST_F(CutSceneControllerTest, AClipAskingForALineThereIsNotIsLoggedAndOpensNothing) {
  runTo(2.1);
  controller->showNextCutSceneText(8);  // as a clip event would
  controller->showNextCutSceneText(-1);
  EXPECT_TRUE(logged("CutSceneController: no dialog line 8"));
  EXPECT_TRUE(logged("CutSceneController: no dialog line -1"));
  EXPECT_FALSE(dialog().activeInHierarchy());
  runTo(kLine0 + 0.1);
  EXPECT_TRUE(dialog().activeInHierarchy()) << "the clip's own lines still come";
}

}  // namespace
