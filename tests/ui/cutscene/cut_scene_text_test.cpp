// The camera flight after the objective in the real gameplay scene: it waits for the objective to
// be dismissed, flies its camera with the controls hidden, shows its caption and gives play back.
// The challenges have one; a story level's opening already showed its objective, so play begins
// as the objective closes.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "state/game_constants.h"
#include "ui/cutscene/cut_scene_level.h"
#include "ui/cutscene/cut_scene_text.h"
#include "ui/hud/hud.h"

using Menu = HUD::GP_Menus;

namespace {

constexpr double kSkip = 2.5, kObjective = 2.7, kDismiss = 4.0;

class CutSceneTextTest : public kbtest::CutSceneLevel {
 protected:
  void runTo(double t) { run(static_cast<float>(t - now())); }
  void loadChallenge() {
    GameConstants::isDungeonModeActivated = true;
    GameConstants::currentDungeonLevel = 0;
    load(0);
  }
  // The player skips the opening cut scene and, `dismissAt`, closes the objective panel with the
  // back key (or `how`, another line of the input script).
  void skipAndDismiss(double dismissAt, const std::string& how = "back") {
    std::ostringstream s;
    const double base = w.unscaledTime() - now();
    s << base + kSkip << " tap SkipButton\n" << base + dismissAt << " " << how << "\n";
    play(s.str());
  }
  bool started() const {
    return sequence->isAnimationStarted && sequence->getComponent<kb::Animator>()->enabled() &&
           sequence->getComponent<kb::Camera>()->enabled();
  }
  // Runs frame by frame until play resumes, failing if the sequence starts before; returns
  // whether it has started `framesAfter` frames after the frame in which the panel closed.
  bool startsOnlyAfterThePanelCloses(double limit, int framesAfter = 1) {
    while (now() < limit) {
      EXPECT_FALSE(sequence->isAnimationStarted) << "started at " << now() << " with a panel open";
      w.frame(kStep);
      if (hud->currentMeue == Menu::GamePlayHUD) {
        for (int i = 0; i < framesAfter; ++i) {
          EXPECT_FALSE(sequence->isAnimationStarted) << "started " << i << " frames after the panel closed";
          w.frame(kStep);
        }
        return started();
      }
    }
    ADD_FAILURE() << "the panel never closed";
    return false;
  }
};

// The objective's button clicks in the input step, before this frame's updates: the sequence
// starts in the same frame. The back key acts in the HUD's late step, after them: it starts in the
// next frame.
TEST_F(CutSceneTextTest, TheSequenceNeverStartsWhileAPanelIsOpenAndStartsOnTheFirstUpdateAfterItCloses) {
  struct Case {
    const char* how;
    int framesAfter;
  };
  for (Case c : {Case{"tap ObjectiveButton", 0}, Case{"back", 1}}) {
    SCOPED_TRACE(c.how);
    loadChallenge();
    skipAndDismiss(kDismiss, c.how);
    runTo(kObjective + 0.1);
    ASSERT_EQ(hud->currentMeue, Menu::LevelObjective);
    EXPECT_TRUE(startsOnlyAfterThePanelCloses(kDismiss + 0.5, c.framesAfter));
    EXPECT_FALSE(active("HUD/Controls")) << "the controls layer is hidden while the camera flies";
    EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);
  }
}

TEST_F(CutSceneTextTest, APauseDuringTheOpeningDoesNotStartTheSequence) {
  loadChallenge();
  std::ostringstream script;
  const double base = w.unscaledTime() - now();
  script << base + 5.0 << " back\n"
         << base + 6.0 << " back\n"
         << base + 8.0 << " tap SkipButton\n"
         << base + 10.0 << " back\n";
  play(script.str());
  runTo(5.5);
  ASSERT_EQ(hud->currentMeue, Menu::LevelPaused);
  runTo(6.5);
  ASSERT_EQ(hud->currentMeue, Menu::GamePlayHUD) << "resumed, the opening still on";
  EXPECT_FALSE(sequence->isAnimationStarted);
  EXPECT_TRUE(active("CutScene/CutSceneCam"));
  runTo(8.3);
  ASSERT_EQ(hud->currentMeue, Menu::LevelObjective);
  EXPECT_FALSE(sequence->isAnimationStarted);
  EXPECT_TRUE(startsOnlyAfterThePanelCloses(10.5)) << "it waits for the objective's closing";
}

TEST_F(CutSceneTextTest, AStoryLevelHasNoFlightPlayBeginsAsTheObjectiveCloses) {
  skipAndDismiss(kDismiss, "tap ObjectiveButton");
  runTo(kDismiss - 0.1);
  EXPECT_TRUE(GameConstants::isLevelOpening);
  EXPECT_FALSE(active("HUD/Controls"));
  runTo(kDismiss + 0.05);
  EXPECT_FALSE(GameConstants::isLevelOpening) << "play is the player's";
  EXPECT_TRUE(active("HUD/Controls"));
  EXPECT_FALSE(active("CutSceneCamera"));
  EXPECT_FALSE(active("CutSceneCanvas/Sequence/SkipButton"));
  EXPECT_FALSE(sequence->getComponent<kb::Camera>()->enabled());
  EXPECT_TRUE(logged("CutSceneCompleted:E1:Lvl:0"));
}

TEST_F(CutSceneTextTest, InAChallengeTheCaptionIsTypedWithASoundOnEveryLetter) {
  GameConstants::isDungeonModeActivated = true;
  GameConstants::currentDungeonLevel = 0;
  load(0);
  skipAndDismiss(kDismiss);
  const std::string caption = GameConstants::cutSceneDungeonTexts[0];
  runTo(kDismiss + 2.0 + 0.1 * static_cast<double>(caption.size()) + 0.05);
  EXPECT_EQ(hud->cutSceneTxt->text, caption);
  const auto typing = sounds("effect", 16);
  ASSERT_EQ(typing.size(), caption.size());
  EXPECT_NEAR(typing[0].t, kDismiss + 2.0, 0.07) << "a second after the caption event";
  for (std::size_t i = 1; i < typing.size(); ++i) EXPECT_NEAR(typing[i].t - typing[i - 1].t, 0.1, 0.02) << i;
  runTo(kDismiss + 9.1);
  EXPECT_TRUE(logged("CutSceneCompleted:E1:Dungeon:0"));
  EXPECT_TRUE(active("HUD/Controls"));
  EXPECT_FALSE(active("HUD/MessageStrip"));
}

TEST_F(CutSceneTextTest, ItsSkipButtonEndsTheSequenceAtOnceThroughTheHud) {
  loadChallenge();
  std::ostringstream script;
  const double base = w.unscaledTime() - now();
  script << base + kSkip << " tap SkipButton\n" << base + kDismiss << " back\n" << base + 7.0 << " tap SkipButton\n";
  play(script.str());
  runTo(6.9);
  ASSERT_TRUE(started());
  EXPECT_TRUE(active("CutSceneCanvas/Sequence/SkipButton"));
  const int clicks = count("effect", 0);
  runTo(7.03);
  EXPECT_FALSE(active("CutSceneCamera"));
  EXPECT_FALSE(active("CutSceneCanvas/Sequence/SkipButton"));
  EXPECT_TRUE(active("HUD/Controls"));
  EXPECT_FALSE(active("HUD/MessageStrip"));
  EXPECT_TRUE(logged("CutSceneCompleted:E1:Dungeon:0"));
  EXPECT_FALSE(GameConstants::isLevelOpening);
  EXPECT_EQ(count("effect", 0), clicks + 1) << "the HUD's click";
  runTo(kDismiss + 12.0);
  EXPECT_FALSE(active("CutSceneCamera")) << "it runs once a level";
}

}  // namespace
