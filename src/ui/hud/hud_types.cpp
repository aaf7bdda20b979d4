/*
 * Ties strings to the HUD's members, so that they can be reached by name. One function pairs field
 * names with member pointers; the other enters the menu enum, the HUD, the touch controls and the
 * captions in the type registry, then the HUD's operations in the shared action table. The strings
 * repeat the C++ names by hand, odd spellings included, so renaming a member does not change the
 * name it is known by here.
 */
#include "engine/core/actions.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_joystick.h"
#include "engine/ui/touch_pad.h"
#include "hero/hero_ctrl.h"
#include "ui/hud/captions.h"
#include "ui/hud/hud.h"
#include "ui/hud/touch_controls.h"

// A member gets a name only by a line here. Running state such as lastArrows_, healPackOffered_
// and playStarted_ is left out.
void HUD::describe(kb::TypeBuilder<HUD>& t) {
  t.field("ninja", &HUD::ninja).field("subMenus", &HUD::subMenus).field("hudControls", &HUD::hudControls);
  t.field("leftStick", &HUD::leftStick).field("touchPad", &HUD::touchPad).field("nextLevelBtn", &HUD::nextLevelBtn);
  t.field("showCamBtn", &HUD::showCamBtn).field("weaponSwitchBtn", &HUD::weaponSwitchBtn);
  t.field("selectWeaponBtn", &HUD::selectWeaponBtn).field("healthRefillerBtn", &HUD::healthRefillerBtn);
  t.field("climbBtn", &HUD::climbBtn).field("kickBtn", &HUD::kickBtn).field("punchBtn", &HUD::punchBtn);
  t.field("throwBtn", &HUD::throwBtn).field("objectiveTxt", &HUD::objectiveTxt);
  // weaponSelected shows and hides the parent object of each counter as its badge, not the text
  // itself, so each text needs a parent that holds nothing else.
  t.field("arrowCounter", &HUD::arrowCounter).field("surrikenCounter", &HUD::surrikenCounter);
  t.field("cutSceneTxt", &HUD::cutSceneTxt).field("enemyProfile", &HUD::enemyProfile);
  t.field("playerProfile", &HUD::playerProfile).field("playerProfilePics", &HUD::playerProfilePics);
  t.field("enemyProfileProfilePics", &HUD::enemyProfileProfilePics);
  t.field("isClimbBtnVisible", &HUD::isClimbBtnVisible).field("playerHealthBar", &HUD::playerHealthBar);
  t.field("playerPowerStatusBar", &HUD::playerPowerStatusBar).field("mPlayerConroller", &HUD::mPlayerConroller);
  t.field("isMapCamVisible", &HUD::isMapCamVisible).field("isLevelFailed", &HUD::isLevelFailed);
  t.field("isLevelCompleted", &HUD::isLevelCompleted).field("killingCounters", &HUD::killingCounters);
  // The code picks from these by index: for the map button 0 while the map is shown and 1 while it
  // is hidden; for the weapons 0 is none, 1 the sword, 2 the bow.
  t.field("mapCamBtnSprites", &HUD::mapCamBtnSprites).field("weaponSprites", &HUD::weaponSprites);
  // movesSprites by index: 0 and 1 are punch and kick with the sword, 2 the attack with the bow, 3
  // and 4 kick and punch without a weapon. setImage ignores an index past the end, so a shorter
  // list leaves the previous picture on the button.
  t.field("movesSprites", &HUD::movesSprites).field("watchVideoToGetHealthBtn", &HUD::watchVideoToGetHealthBtn);
  t.field("watchVideoToGetSurrikenArrowBtn", &HUD::watchVideoToGetSurrikenArrowBtn).field("mMap", &HUD::mMap);
  t.field("currentMeue", &HUD::currentMeue).field("isSurrikenSelected", &HUD::isSurrikenSelected);
  t.field("isWatchVideoForReward", &HUD::isWatchVideoForReward);
  t.field("isWarnningDisplayed", &HUD::isWarnningDisplayed);
  // Both texts are shown and hidden through their parent object. The parent of progressCounter may
  // also have a child named "Label", which receives the caption of the count.
  t.field("progressCounter", &HUD::progressCounter).field("ammoNotice", &HUD::ammoNotice);
  // watchHurt fades this image by its alpha, 0.8 times the share of the 0.45 seconds still left:
  // with 0.225 seconds to go it is 0.4.
  t.field("hurtFlash", &HUD::hurtFlash);
}

void registerHudTypes(kb::TypeRegistry& registry) {
  // The values are written out because they do not follow the position in the list: they begin at
  // -1 and jump from 5 to 8.
  registry.addEnum<HUD::GP_Menus>("GP_Menus", std::vector<std::pair<std::string, int>>{
                                                  {"GamePlayHUD", -1},
                                                  {"LevelCompleted", 0},
                                                  {"LevelFaided", 1},
                                                  {"LevelPaused", 2},
                                                  {"LevelObjective", 3},
                                                  {"RateUs", 4},
                                                  {"BuyArrowSurriken", 5},
                                                  {"Challenge", 8},
                                              });
  registry.add<HUD, HeroHudLink>("HUD");
  registerTouchControlsType(registry);  // a HUD fits the hero's mHUD reference
  registry.add<Captions>("Captions");
  // Operations the scene's buttons name in their onClick.
  kb::Actions& a = kb::Actions::instance();
  // The element type admits only operations without parameters that return nothing, so one loop
  // can add them all.
  for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (HUD::*)()>>{
           {"LevelObjective", &HUD::LevelObjective},
           {"HideLevelObjective", &HUD::HideLevelObjective},
           {"PauseLevel", &HUD::PauseLevel},
           {"ResumeLevel", &HUD::ResumeLevel},
           {"RestartLevel", &HUD::RestartLevel},
           {"NextLevel", &HUD::NextLevel},
           {"LevelSelection", &HUD::LevelSelection},
           {"Home", &HUD::Home},
           {"Back", &HUD::Back},
           {"HideControls", &HUD::HideControls},
           {"SkikCutScene", &HUD::SkikCutScene},
           {"weaponSelected", &HUD::weaponSelected},
           {"showWeaponSwitchButton", &HUD::showWeaponSwitchButton},
           {"HideWeaponSwitchButton", &HUD::HideWeaponSwitchButton},
           {"showHealPackButton", &HUD::showHealPackButton},
           {"UseHealthPack", &HUD::UseHealthPack},
           {"changeMapCameraStatus", &HUD::changeMapCameraStatus},
           {"HideMapCamFromHUD", &HUD::HideMapCamFromHUD},
           {"WatchVideoToGetSurrikenArrow", &HUD::WatchVideoToGetSurrikenArrow},
           {"AcceptChallenge", &HUD::AcceptChallenge},
           {"RejectChallenge", &HUD::RejectChallenge},
           {"ShowRateUs", &HUD::ShowRateUs},
           {"ShowChallenge", &HUD::ShowChallenge},
           {"HideRateUs", &HUD::HideRateUs},
           {"RateUs", &HUD::RateUs},
       })
    a.add<HUD>("HUD", name, fn);
  // These two take an argument, a delay in seconds here and a bool below (true for shurikens), so
  // they do not fit the table's pointer type and are added singly.
  a.add<HUD>("HUD", "HideMap", &HUD::HideMap);
  a.add<HUD>("HUD", "ShowBuySurrikenArrowConfirmationDialog", &HUD::ShowBuySurrikenArrowConfirmationDialog);
}
