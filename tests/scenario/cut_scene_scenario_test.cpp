// The start of level 0 as the program plays it: the cut scene with its music, the player's skip,
// the objective panel with dialog music, and play with gameplay music once the panel is closed.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace {

constexpr double kFrame = 1.0 / 60;

TEST(CutSceneScript, SkipLeadsToTheObjectiveAndItsButtonToPlay) {
  auto run = kbtest::runScenario(
      {.scene = "GamePlay", .seconds = 16.0f, .input = "3.5 tap SkipButton\n6.0 tap ObjectiveButton\n", .level = 0});
  ASSERT_EQ(run.status, 0) << run.error;
  // After the menu music the sound manager starts with: cut-scene, dialog, gameplay music.
  auto music = run.all("sound", {{"kind", "music"}});
  if (!music.empty() && music.front()->data["slot"] == 0) music.erase(music.begin());
  std::vector<int> slots;
  for (const auto* m : music) slots.push_back(m->data["slot"].get<int>());
  ASSERT_EQ(slots, (std::vector<int>{5, 4, 1}));
  EXPECT_NEAR(music[0]->t, 2.0, 2 * kFrame) << "the cut scene starts 2 s in";
  EXPECT_NEAR(music[1]->t, 3.5 + 0.2, 3 * kFrame) << "the objective 0.2 s after the skip";
  EXPECT_NEAR(music[2]->t, 6.0, 2 * kFrame);

  const kbtest::TraceEvent* objective = run.first("var", {{"name", "currentGameState"}, {"value", "LevelObjective"}});
  ASSERT_NE(objective, nullptr);
  EXPECT_NEAR(objective->t, 3.7, 3 * kFrame);
  EXPECT_EQ(run.values("currentGameState"), (std::vector<nlohmann::json>{"GamePlay", "LevelObjective", "GamePlay"}));
  EXPECT_EQ(run.values("hud.currentMeue"), (std::vector<nlohmann::json>{"LevelObjective", "GamePlayHUD"}));
  const kbtest::TraceEvent* play = run.first("var", {{"name", "hud.currentMeue"}, {"value", "GamePlayHUD"}});
  ASSERT_NE(play, nullptr);
  EXPECT_NEAR(play->t, 6.0, 2 * kFrame);

  // The camera sequence follows the objective and ends 9 s later.
  const kbtest::TraceEvent* done = run.first("log", {{"text", "CutSceneCompleted:E1:Lvl:0"}});
  ASSERT_NE(done, nullptr);
  EXPECT_NEAR(done->t, 6.0 + 9.0, 3 * kFrame);
}

}  // namespace
