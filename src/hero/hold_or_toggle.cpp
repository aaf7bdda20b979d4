#include "hero/hold_or_toggle.h"

#include "state/settings_store.h"

bool HoldOrToggle::toggles() const {
  if (const SettingsStore* s = SettingsStore::current()) return s->get(key_) == "toggle";
  // Without the player's settings (a test's world, a tool) the setting's default holds.
  const SettingDef* def = SettingsStore::definition(key_);
  return def && def->defaultValue == "toggle";
}

bool HoldOrToggle::update(bool down, bool held, bool freshPress) {
  if (!toggles()) {
    latched_ = false;
    return held;
  }
  if (down && freshPress) latched_ = !latched_;
  return latched_;
}
