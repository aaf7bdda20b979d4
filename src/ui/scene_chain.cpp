/*
 * Publishes the menu and interface components by name. The one function works in two steps: the
 * TypeRegistry it is given receives the component types, with the advertising types registered
 * first, and then the shared kb::Actions table receives the methods that scene buttons may call.
 * The strings are the link between scene buttons and C++ code, so they must stay as they are even
 * when a class or method is renamed.
 */
#include "ui/scene_chain.h"

#include "ads/ads_manager.h"
#include "engine/core/actions.h"
#include "engine/core/type_registry.h"
#include "ui/animated_logo.h"
#include "ui/arrow_animations.h"
#include "ui/bright_up.h"
#include "ui/button_animation.h"
#include "ui/controls_page.h"
#include "ui/dialog_animation.h"
#include "ui/disable_me.h"
#include "ui/game_splash.h"
#include "ui/hub.h"
#include "ui/level_animation.h"
#include "ui/loading.h"
#include "ui/main_menus.h"
#include "ui/priest_menu_controller.h"
#include "ui/ui_back.h"

void registerSceneChainTypes(kb::TypeRegistry& registry) {
  // One lookup stands for the whole set: if MainMenus is present, the function returns before
  // touching either table. MainMenus must therefore not be registered into this registry anywhere
  // else beforehand, or the other types and the button operations would be left out.
  if (registry.find("MainMenus")) return;
  registerAdsTypes(registry);
  registry.add<GameSplash>("GameSplash");
  registry.add<MainMenus>("MainMenus");
  registry.add<Loading>("Loading");
  registry.add<AnimatedLogo>("AnimatedLogo");
  registry.add<HUB>("HUB");
  registry.add<UI_Back>("UI_Back");
  registry.add<PriestMenuController>("PriestMenuController");
  registry.add<DialogAnimation>("DialogAnimation");
  registry.add<ButtonAnimation>("ButtonAnimation");
  registry.add<LevelAnimation>("LevelAnimation");
  registry.add<ArrowAnimations>("ArrowAnimations");
  registry.add<BrightUp>("BrightUp");
  registry.add<DisableMe>("DisableMe");
  registry.add<ControlsPage>("ControlsPage");

  // Components without an entry below, such as Loading or BrightUp, get no operation here for a
  // button to call. A new button operation needs its own line with the exact class and method
  // strings.
  kb::Actions& a = kb::Actions::instance();
  a.add<MainMenus>("MainMenus", "PlayGame", &MainMenus::PlayGame);
  a.add<MainMenus>("MainMenus", "PlayLevel", &MainMenus::PlayLevel);
  a.add<MainMenus>("MainMenus", "MoreGames", &MainMenus::MoreGames);
  a.add<MainMenus>("MainMenus", "PrivacyPolicy", &MainMenus::PrivacyPolicy);
  a.add<MainMenus>("MainMenus", "RateUs", &MainMenus::RateUs);
  a.add<MainMenus>("MainMenus", "ExistGame", &MainMenus::ExistGame);
  a.add<MainMenus>("MainMenus", "BackKeyPressed", &MainMenus::BackKeyPressed);
  a.add<MainMenus>("MainMenus", "ConfirmQuit", &MainMenus::ConfirmQuit);
  a.add<MainMenus>("MainMenus", "CancelQuit", &MainMenus::CancelQuit);
  a.add<ControlsPage>("ControlsPage", "Open", &ControlsPage::Open);
  a.add<ControlsPage>("ControlsPage", "Close", &ControlsPage::Close);
  a.add<AnimatedLogo>("AnimatedLogo", "showLogoAnim", &AnimatedLogo::showLogoAnim);
  a.add<HUB>("HUB", "LoadScene", &HUB::LoadScene);
  a.add<UI_Back>("UI_Back", "LoadHUB", &UI_Back::LoadHUB);
  a.add<DialogAnimation>("DialogAnimation", "playAnimation", &DialogAnimation::playAnimation);
  a.add<DialogAnimation>("DialogAnimation", "exitAnimation", &DialogAnimation::exitAnimation);
  a.add<DialogAnimation>("DialogAnimation", "hideObject", &DialogAnimation::hideObject);
  a.add<ButtonAnimation>("ButtonAnimation", "resetObject", &ButtonAnimation::resetObject);
}
