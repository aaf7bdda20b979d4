#pragma once
// SettingsScreen: the settings panel, opened from the main menu or the pause panel by a button
// named SettingsButton ("SettingsScreen.Open" on the panel) and left by its Back button
// ("SettingsScreen.Close"), which shows again the panel it came from (`returnTo`).
//
// The panel has pages (the children of `pages`, one shown at a time, chosen by the tab buttons
// with "SettingsScreen.ShowPage" and the page's number); each setting is a row carrying a
// SettingControl, each rebindable action a BindingControl. The device back key ends a wait for
// a new control, else closes the screen first (MainMenus and the HUD ask
// closeOpen before their own back action), and a panel hidden with its parent (the HUD leaving
// the pause) is closed, so it never comes back on its own.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {
class Text;
class World;
}  // namespace kb

class SettingsScreen : public kb::Behaviour {
 public:
  kb::SceneObject* returnTo = nullptr;
  kb::SceneObject* pages = nullptr;
  kb::SceneObject* tabs = nullptr;  // tab i shows page i; the current one is highlighted
  kb::Text* message = nullptr;      // one line: a refused change, a reset
  int currentPage = 0;

  void Open();
  void Close();
  void ShowPage(int page);
  // Every setting and binding back to its default.
  void ResetAll();
  // The bindings only.
  void ResetControls();

  void say(const std::string& line);
  // Closes the open settings screen of `world`, if one is open; true when it did (the back key
  // is then spent).
  static bool closeOpen(kb::World& world);

  void onEnable() override;
  void onDisable() override;
  static void describe(kb::TypeBuilder<SettingsScreen>& t);
};
