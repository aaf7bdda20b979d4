/*
 * Pins the global game state: the values after a reset, fixed numbers and texts, links taken from
 * the settings, and the unlocked level read from a store. GameConstants, the settings and the log
 * are shared by the whole process, so the tests reset, clear or unhook what they use. The progress
 * table goes the full way: a store.txt is written, read through KeyValueStore, brought into range
 * by loadProgress, then saved and read back from disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/platform/key_value_store.h"
#include "state/game_constants.h"

namespace {

TEST(GameConstants, InitialValuesAtStart) {
  // Three values are made wrong first, so that the checks on them prove the reset and not merely a
  // fresh start.
  GameConstants::currentLevel = 5;
  GameConstants::currentGameState = GameState::LevelFailed;
  GameConstants::currentScene = "GamePlay";
  GameConstants::resetToInitialValues();
  EXPECT_FALSE(GameConstants::isLevelSelectionMenu);
  EXPECT_FALSE(GameConstants::isDungeonModeActivated);
  EXPECT_EQ(GameConstants::currentDungeonLevel, 0);
  EXPECT_FALSE(GameConstants::isShieldVisible);
  EXPECT_FALSE(GameConstants::isGamePlayVisited);
  EXPECT_EQ(GameConstants::currentLevel, 0);
  EXPECT_EQ(GameConstants::unlockedLevel, 0);
  EXPECT_EQ(GameConstants::EnemyDiedCounter + GameConstants::EnemyDiedByArrowCounter +
                GameConstants::EnemyDiedBySurrikenCounter,
            0);
  EXPECT_EQ(GameConstants::currentScene, "MainMenu");
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);
}

TEST(GameConstants, ConstantsAndStateNumbers) {
  EXPECT_EQ(GameConstants::MAIN_SCREEN, "MainMenu");
  EXPECT_EQ(GameConstants::GAMEPLAY_SCREEN, "GamePlay");
  EXPECT_EQ(GameConstants::LOADING_SCREEN, "Loading");
  EXPECT_EQ(GameConstants::Total_Levels_In_Game, 9);
  EXPECT_FLOAT_EQ(GameConstants::Shield_Time, 120.0f);
  // The integer values themselves are pinned: a state inserted in the middle or moved fails here.
  const std::pair<GameState, int> numbers[] = {{GameState::GamePlay, 0},
                                               {GameState::LevelCompleted, 1},
                                               {GameState::LevelFailed, 2},
                                               {GameState::LevelPaused, 3},
                                               {GameState::LevelObjective, 4}};
  for (auto [s, n] : numbers) EXPECT_EQ(static_cast<int>(s), n) << gameStateName(s);
}

TEST(GameConstants, TwoLineTextsHoldOneLineBreak) {
  // Indexes of the entries that must hold exactly one line break; the loop requires none in the
  // others, so a new two-line text needs its index here.
  const int twoLines[] = {1, 2, 6, 7};
  for (std::size_t i = 0; i < GameConstants::objectiveTexts.size(); ++i) {
    const std::string& t = GameConstants::objectiveTexts[i];
    bool expectTwo = std::find(std::begin(twoLines), std::end(twoLines), static_cast<int>(i)) != std::end(twoLines);
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), expectTwo ? 1 : 0) << "entry " << i;
    EXPECT_FALSE(t.empty());
  }
  EXPECT_EQ(GameConstants::objectiveTexts[1],
            "Kill the Royal's guards first which located on castle's walls, otherwise they will alarm!\n"
            "Hint: Use arrows to eliminate them!");
  EXPECT_EQ(GameConstants::objectiveTexts[4].back(), ' ') << "entry 4 ends in one blank";
  EXPECT_EQ(GameConstants::objectiveTexts[6],
            "Oops! Alarm on inside the castle, the wave of gurds locate you!\nHint: Use shurikens to eliminate them!");
  EXPECT_EQ(GameConstants::dungeonTxts[1], "The best way to survive is to kill all guards and Gladiators.");
  EXPECT_EQ(GameConstants::dungeonTxts[0], GameConstants::dungeonTxts[2]);
  EXPECT_EQ(GameConstants::cutSceneDungeonTexts[0], "Kill all of them and get free coins. Best of Luck!");
}

TEST(GameConstants, LinksComeFromSettings) {
  // The settings are a singleton: cleared before, so that no earlier Rate_Us_URL hides the derived
  // one, and again at the end for the tests that follow.
  kb::Settings::instance().clear();
  kb::Settings::instance().set("Game_Package_Name", "com.example.keepblade");
  kb::Settings::instance().set("More_Game_URL", "https://example.org/dev");
  GameConstants::loadSettings();
  // With no Rate_Us_URL set, the link is put together from the package name; further down an
  // explicit value takes precedence over it, although the package name is still set.
  EXPECT_EQ(GameConstants::Rate_Us_URL, "market://details?id=com.example.keepblade");
  EXPECT_EQ(GameConstants::More_Game_URL, "https://example.org/dev");
  kb::Settings::instance().set("Rate_Us_URL", "market://details?id=other");
  GameConstants::loadSettings();
  EXPECT_EQ(GameConstants::Rate_Us_URL, "market://details?id=other");
  kb::Settings::instance().clear();
}

}  // namespace

namespace {

// One row of the table: the stored text, the level expected after loading, and whether loading
// logs exactly one line or none.
struct ProgressCase {
  const char* stored;  // store.txt, or "" for none
  int unlocked;
  bool warned;
};

class Progress : public ::testing::TestWithParam<ProgressCase> {
 protected:
  // The name of a parameterised test ends in its row, such as "/0", so each row works in its own
  // folder.
  std::string dir =
      std::string(KB_BINARY_DIR) + "/test-progress/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::vector<std::string> logged;
  int sink = 0;
  void SetUp() override {
    // A store.txt left by an earlier run would break the row that expects no file at all.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    sink = kb::Log::instance().addSink([this](const std::string& l) { logged.push_back(l); });
  }
  // The sink's lambda holds this fixture's address, so it must be gone before the fixture is.
  void TearDown() override { kb::Log::instance().removeSink(sink); }
};

TEST_P(Progress, IsReadClampedAndNeverLowered) {
  const ProgressCase c = GetParam();
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // store opens the folder.
  if (*c.stored) std::ofstream(dir + "/store.txt") << c.stored;
  GameConstants::resetToInitialValues();
  kb::KeyValueStore store(dir);
  GameConstants::loadProgress(store);
  EXPECT_EQ(GameConstants::unlockedLevel, c.unlocked);
  EXPECT_EQ(logged.size(), c.warned ? 1u : 0u);
  // Completing level 0 writes 1: that must never replace a higher stored level.
  store.setInt(GameConstants::UNLOCKED_LEVEL_KEY, 1);
  ASSERT_TRUE(store.save());
  // A new store reads the file itself, not the first store's memory. Stored 5 stays 5 although 1
  // was set, -1 was loaded as 0 and ends as 1, and 2147483647 ends as the clamped 9, not as the
  // old number.
  EXPECT_EQ(kb::KeyValueStore(dir).getInt(GameConstants::UNLOCKED_LEVEL_KEY), std::max(1, c.unlocked));
}

// The accepted range is 0 to 9, both ends included: 9 passes silently, while -1 becomes 0 and
// 2147483647 becomes 9, with one log line each. A missing file gives 0 without a warning.
INSTANTIATE_TEST_SUITE_P(Table, Progress,
                         ::testing::Values(ProgressCase{"", 0, false}, ProgressCase{"i unlockedLevel_ep 5\n", 5, false},
                                           ProgressCase{"i unlockedLevel_ep 9\n", 9, false},
                                           // -1 used to make every level unplayable.
                                           ProgressCase{"i unlockedLevel_ep -1\n", 0, true},
                                           ProgressCase{"i unlockedLevel_ep 2147483647\n", 9, true}));

}  // namespace
