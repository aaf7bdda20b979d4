/*
 * Defines the shared texts and the functions that fill or reset the static game state.
 * loadSettings and loadProgress copy outside values into the fields, from the settings and the
 * key-value store respectively, while resetToInitialValues touches neither source. The state is
 * plain static data with no locking.
 */
#include "state/game_constants.h"

#include "engine/core/settings.h"
#include "engine/core/translation.h"
#include "engine/platform/key_value_store.h"

const char* gameStateName(GameState s) {
  switch (s) {
    case GameState::GamePlay:
      return "GamePlay";
    case GameState::LevelCompleted:
      return "LevelCompleted";
    case GameState::LevelFailed:
      return "LevelFailed";
    case GameState::LevelPaused:
      return "LevelPaused";
    case GameState::LevelObjective:
      return "LevelObjective";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "GamePlay";
}

const std::array<std::string, 3> GameConstants::dungeonTxts = {
    kb::trLater("The best way to survive is to kill them all."),
    kb::trLater("The best way to survive is to kill all guards and Gladiators."),
    kb::trLater("The best way to survive is to kill them all."),
};

// The header fixes the size at ten: a surplus entry does not compile, while a missing one leaves
// an empty string at the end. Two literals inside one call join into a single text, with the line
// break between objective and hint.
const std::array<std::string, 10> GameConstants::objectiveTexts = {
    kb::trLater("Kill the guards and reach to the castle gate!"),
    kb::trLater("Kill the Royal's guards first which located on castle's walls, otherwise they will alarm!\n"
                "Hint: Use arrows to eliminate them!"),
    kb::trLater("Kill the gate keepers and go inside the castle to find your targets!\n"
                "Hint: Arrows helping to eliminate them!"),
    kb::trLater("Remove all the barriers which comes into your way!"),
    kb::trLater("Collect the Royal's Treasure key and eliminate all the guards on the way! "),
    kb::trLater("Find and collect the Treasure-Chest!"),
    kb::trLater("Oops! Alarm on inside the castle, the wave of gurds locate you!\n"
                "Hint: Use shurikens to eliminate them!"),
    kb::trLater("They come in a wave, so ready to fights with them!\n"
                "Hint: Use arrows to eliminate them!"),
    kb::trLater("Kill all the captain guards which standing on the castle walls!"),
    kb::trLater("Accept the final challenge, and kill all of guards and Gladiators."),
};

const std::array<std::string, 1> GameConstants::cutSceneDungeonTexts = {
    kb::trLater("Kill all of them and get free coins. Best of Luck!"),
};

void GameConstants::loadSettings() {
  const kb::Settings& s = kb::Settings::instance();
  Game_Package_Name = s.get("Game_Package_Name");
  // The fallback uses the package name assigned just above, so that line has to stay first.
  Rate_Us_URL = s.get("Rate_Us_URL", "market://details?id=" + Game_Package_Name);
  More_Game_URL = s.get("More_Game_URL");
  Game_PrivacyPolicy_URL = s.get("Game_PrivacyPolicy_URL");
}

void GameConstants::loadProgress(kb::KeyValueStore& store) {
  store.keepHighest(UNLOCKED_LEVEL_KEY);
  // The upper bound is inclusive: 9 means every level is done, one more than the last level index,
  // 8. A stored 12 becomes 9.
  store.clampInt(UNLOCKED_LEVEL_KEY, 0, Total_Levels_In_Game);
  // The default of 0 covers a store that has no such key yet.
  unlockedLevel = store.getInt(UNLOCKED_LEVEL_KEY, 0);
}

// Repeats the initial values given in the header, so a new state field needs its line here too.
// The links from loadSettings stay as they are, and unlockedLevel stays 0 until loadProgress runs
// again or something else sets it.
void GameConstants::resetToInitialValues() {
  isLevelSelectionMenu = false;
  isDungeonModeActivated = false;
  currentDungeonLevel = 0;
  isShieldVisible = false;
  isGamePlayVisited = false;
  currentLevel = 0;
  unlockedLevel = 0;
  EnemyDiedCounter = 0;
  EnemyDiedByArrowCounter = 0;
  EnemyDiedBySurrikenCounter = 0;
  currentScene = "MainMenu";
  currentGameState = GameState::GamePlay;
  isLevelOpening = false;
}
