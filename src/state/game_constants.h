#pragma once
// GameConstants: the one process-wide record of the game's state, its named constants and its
// player-facing texts. Every member is static and lives for the whole run; components read and
// write the fields directly. Only "unlockedLevel_ep" and "RateUS" outlive the run, in the
// key-value store (written by the menu and the HUD).
#include <array>
#include <string>

namespace kb {
class KeyValueStore;
}

enum class GameState { GamePlay = 0, LevelCompleted = 1, LevelFailed = 2, LevelPaused = 3, LevelObjective = 4 };

const char* gameStateName(GameState s);

struct GameConstants {
  // Scene names and fixed numbers.
  static inline const std::string MAIN_SCREEN = "MainMenu";
  static inline const std::string GAMEPLAY_SCREEN = "GamePlay";
  static inline const std::string LOADING_SCREEN = "Loading";
  static constexpr int Total_Levels_In_Game = 9;
  static constexpr float Shield_Time = 120.0f;
  // The store key of the highest unlocked level, 0 to Total_Levels_In_Game (all levels done).
  static inline const std::string UNLOCKED_LEVEL_KEY = "unlockedLevel_ep";

  // Deployment settings (data/settings.json), read by loadSettings().
  static inline std::string Game_Package_Name;
  static inline std::string Rate_Us_URL;
  static inline std::string More_Game_URL;
  static inline std::string Game_PrivacyPolicy_URL;

  // State fields, in declaration order, with their values at application start.
  static inline bool isLevelSelectionMenu = false;
  static inline bool isDungeonModeActivated = false;
  static inline int currentDungeonLevel = 0;
  static inline bool isShieldVisible = false;
  static inline bool isGamePlayVisited = false;
  static inline int currentLevel = 0;
  static inline int unlockedLevel = 0;
  static inline int EnemyDiedCounter = 0;
  static inline int EnemyDiedByArrowCounter = 0;
  static inline int EnemyDiedBySurrikenCounter = 0;
  static inline std::string currentScene = "MainMenu";
  static inline GameState currentGameState = GameState::GamePlay;
  // True from the gameplay scene's start until its opening (cut scene, objective, camera flight)
  // hands the level to the player: meanwhile no control reaches the hero and the guards stand.
  static inline bool isLevelOpening = false;

  // Whether the level is in the player's hands: in play and past its opening.
  static bool isPlaying() { return currentGameState == GameState::GamePlay && !isLevelOpening; }

  static const std::array<std::string, 3> dungeonTxts;
  static const std::array<std::string, 10> objectiveTexts;
  static const std::array<std::string, 1> cutSceneDungeonTexts;

  // Reads the four links from kb::Settings. Rate_Us_URL, when not set, is built from the package
  // name: "market://details?id=<Game_Package_Name>".
  static void loadSettings();
  // Reads the stored progress into unlockedLevel before any scene runs. A stored value out of range
  // is clamped (one warning); the key is marked to only ever grow, so no later write lowers it.
  static void loadProgress(kb::KeyValueStore& store);
  // Puts every state field back to its value at application start (a new run; tests).
  static void resetToInitialValues();
};
