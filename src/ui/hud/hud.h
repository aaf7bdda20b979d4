#pragma once
// HUD: the in-game interface controller of the gameplay scene.
//
// Gameplay never opens a panel itself: it writes GameConstants::currentGameState, and the HUD, in
// its late step, turns a change into a panel (objective, pause, level completed, level failed).
// It keeps the health bar, the ammunition counters and the climb button in step with the hero,
// runs the level-end sequence in slow motion, unlocks and saves progress, and starts the scene
// changes that leave a level. Its scene object's children are, by position: 0 the controls layer,
// 1 the panel layer (its children are the panels, numbered by GP_Menus), 2 the message strip.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/minimap/minimap.h"
#include "hero/hero_hud_link.h"
#include "state/checkpoint_goal.h"

namespace kb {
class Button;
class Image;
class Slider;
class Sprite;
class Text;
class TouchJoystick;
class TouchPad;
}  // namespace kb

class HeroCtrl;
class Ring;
class Ring;

class HUD : public HeroHudLink {
 public:
  enum class GP_Menus {
    GamePlayHUD = -1,
    LevelCompleted = 0,
    LevelFaided = 1,
    LevelPaused = 2,
    LevelObjective = 3,
    RateUs = 4,
    BuyArrowSurriken = 5,
    Challenge = 8,
  };

  // Scene references and settings, in declaration order.
  kb::SceneObject* ninja = nullptr;
  kb::SceneObject* subMenus = nullptr;
  kb::SceneObject* hudControls = nullptr;
  kb::TouchJoystick* leftStick = nullptr;
  kb::TouchPad* touchPad = nullptr;
  kb::Button* nextLevelBtn = nullptr;
  kb::Button* showCamBtn = nullptr;
  kb::Button* weaponSwitchBtn = nullptr;
  kb::Button* selectWeaponBtn = nullptr;
  kb::Button* healthRefillerBtn = nullptr;
  kb::Button* climbBtn = nullptr;
  kb::Button* kickBtn = nullptr;
  kb::Button* punchBtn = nullptr;
  kb::Button* throwBtn = nullptr;
  kb::Text* objectiveTxt = nullptr;
  kb::Text* arrowCounter = nullptr;
  kb::Text* surrikenCounter = nullptr;
  kb::Text* cutSceneTxt = nullptr;
  kb::SceneObject* enemyProfile = nullptr;
  kb::SceneObject* playerProfile = nullptr;
  std::vector<const kb::Sprite*> playerProfilePics;
  std::vector<const kb::Sprite*> enemyProfileProfilePics;
  bool isClimbBtnVisible = false;
  kb::Slider* playerHealthBar = nullptr;
  kb::Slider* playerPowerStatusBar = nullptr;
  HeroCtrl* mPlayerConroller = nullptr;
  bool isMapCamVisible = true;
  bool isLevelFailed = false;
  bool isLevelCompleted = false;
  std::vector<const kb::Sprite*> killingCounters;
  std::vector<const kb::Sprite*> mapCamBtnSprites;
  std::vector<const kb::Sprite*> weaponSprites;
  std::vector<const kb::Sprite*> movesSprites;
  kb::SceneObject* watchVideoToGetHealthBtn = nullptr;
  kb::SceneObject* watchVideoToGetSurrikenArrowBtn = nullptr;
  // The minimap: follows the hero (told by the hero at start-up through mapFollow); its camera is
  // shown while isMapCamVisible is set.
  kb::Minimap* mMap = nullptr;
  GP_Menus currentMeue = GP_Menus::LevelObjective;
  bool isSurrikenSelected = false;
  bool isWatchVideoForReward = false;
  bool isWarnningDisplayed = false;
  // Beyond the layout above (hud_feedback.cpp): the objective's running count ("1 / 2"), in a
  // badge that shows only on levels that count; a short notice where the player looks when he
  // reaches for a weapon with an empty stock; the red screen edge that flashes when the hero is hurt.
  kb::Text* progressCounter = nullptr;
  kb::Text* ammoNotice = nullptr;
  kb::Image* hurtFlash = nullptr;

  static void describe(kb::TypeBuilder<HUD>& t);

  void onCreate() override;
  void lateUpdate() override;

  // --- panels and the level flow -------------------------------------------------------------
  void LevelObjective();
  void HideLevelObjective();
  void PauseLevel();
  void ResumeLevel();
  void LevelFailed();
  void LevelComplete();
  void HideAllDialogs();
  void RestartLevel();
  void NextLevel();
  void LevelSelection();
  void Home();
  void Back();
  // The "Pause" button (key P, pad start): pauses in play, resumes from the pause panel.
  void PauseKey();
  void setPlayerStatus();
  void setPlayerController(kb::SceneObject* pPlayer);
  void HideControls() override;
  void SkikCutScene();

  // --- controls and dialogs ------------------------------------------------------------------
  void weaponSelected() override;
  void showWeaponSwitchButton();
  void HideWeaponSwitchButton();
  void showHealPackButton();
  void UseHealthPack();
  void changeMapCameraStatus();
  void HideMap(float delay);
  void HideMapCamFromHUD();
  void showWarnningForUser(const std::string& pText) override;
  void ShowBuySurrikenArrowConfirmationDialog(bool isSurriken);
  void WatchVideoToGetSurrikenArrow();
  void AcceptChallenge();
  void RejectChallenge();
  void ShowRateUs();
  // Opens the challenge offer (after the story levels that own a challenge).
  void ShowChallenge();
  void HideRateUs();
  void RateUs();

  void setClimbBtnVisible(bool visible) override { isClimbBtnVisible = visible; }
  void mapFollow(kb::Transform& target) override;
  std::optional<glm::vec2> touchPadAxes() const override;

  // The layers and panels, by the positions the class comment gives; nullptr when missing.
  kb::SceneObject* controlsLayer() const;
  kb::SceneObject* panelLayer() const;
  kb::SceneObject* messageStrip() const;
  kb::SceneObject* panel(GP_Menus m) const;
  bool panelShowing(GP_Menus m) const;

 private:
  kb::Routine showLevelEndDelay();
  kb::Routine ResetButtonAnimation(kb::Button* pBtn);
  kb::Routine HideMapRoutine(float delay);
  kb::Routine HideMapCamFromHUDRoutine();
  kb::Routine StartTextAnimation(std::string str);

  // Per-frame feedback of play (hud_feedback.cpp): the progress count, the empty-stock notice and
  // the hurt flash.
  void updateFeedback();
  void updateProgress();
  void watchEmptyWeapons();
  void watchHurt();
  // The notice under the screen's centre, for `seconds` of game time.
  void showAmmoNotice(const std::string& text, float seconds);
  // What the objective panel adds when a checkpoint is reached too early ("Not yet: 2 more ...").
  std::string notYetLine() const;
  // The lines the objective panel shows under the objective: the level's hint (story levels), then
  // the not-yet line; each begins with its line break.
  std::string objectiveExtras() const;
  // The count the level's objective waits for, as it stands; none where nothing is counted.
  std::optional<ObjectiveProgress> currentProgress() const;

  // Offers the refill when a stock runs out and the heal pack at half health, during play.
  void watchSupplies();
  // The level's own HUD wiring (LevelHud on the level's root), applied the first frame of play.
  void beginPlay();
  bool weaponSwitchAllowed() const;
  // Shows or hides the minimap and sets the map button's picture to what a tap would do next.
  void setMapShown(bool on);
  void showPanel(GP_Menus m, bool on);
  void setHeroKinematic(bool on);
  void leaveTo();  // the background load of the loading scene
  void mapChallengeBack();
  static void show(kb::Button* b, bool on);

  int lastArrows_ = -1;  // the stocks at the previous frame; -1 before the first
  int lastSurrikens_ = -1;
  bool healPackOffered_ = false;
  bool playStarted_ = false;      // the objective was closed once: a later objective is a checkpoint's
  bool levelWiringDone_ = false;  // beginPlay ran (after the opening, not on a resume inside it)
  int lastHealth_ = -1;           // the hero's health at the previous frame; -1 before the first
  float hurtFlashLeft_ = 0.0f;    // seconds of the hurt flash still to show
  float ammoNoticeLeft_ = 0.0f;   // seconds of the empty-stock notice still to show
  int lastWeapon_ = -1;           // the hero's weapon state at the previous frame
  // The named guards still standing at the open checkpoint, as last counted.
  mutable const Ring* namedRing_ = nullptr;
  mutable int namedKillsSeen_ = -1;
  mutable int namedStanding_ = 0;
  static void setImage(kb::Button* b, const std::vector<const kb::Sprite*>& sprites, std::size_t index);
};

// Registers HUD, its enumeration and its button operations ("HUD.PauseLevel", ...).
void registerHudTypes(kb::TypeRegistry& registry);
