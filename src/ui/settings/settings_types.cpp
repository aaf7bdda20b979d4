/*
 * Registers the settings components by name and opens the screen's methods to buttons.
 */
#include "ui/settings/settings_types.h"

#include "engine/core/actions.h"
#include "engine/core/type_registry.h"
#include "ui/settings/binding_control.h"
#include "ui/settings/setting_control.h"
#include "ui/settings/settings_screen.h"

void registerSettingsTypes(kb::TypeRegistry& registry) {
  // SettingsScreen stands for the whole set, so it must not be registered elsewhere beforehand.
  if (registry.find("SettingsScreen")) return;
  registry.add<SettingsScreen>("SettingsScreen");
  registry.add<SettingControl>("SettingControl");
  registry.add<BindingControl>("BindingControl");
  // The two row types need no operations here: they attach their own listeners to their buttons
  // and stepper in onStart.
  kb::Actions& a = kb::Actions::instance();
  a.add<SettingsScreen>("SettingsScreen", "Open", &SettingsScreen::Open);
  a.add<SettingsScreen>("SettingsScreen", "Close", &SettingsScreen::Close);
  a.add<SettingsScreen>("SettingsScreen", "ShowPage", &SettingsScreen::ShowPage);
  a.add<SettingsScreen>("SettingsScreen", "ResetAll", &SettingsScreen::ResetAll);
  a.add<SettingsScreen>("SettingsScreen", "ResetControls", &SettingsScreen::ResetControls);
}
