#pragma once
// Applies the player's settings to the running engine, so every change acts on the next frame
// without a restart: volumes become the mixer's group gains ("music", "effects", "voice"), view
// tuning becomes kb::LookTuning, text size kb::Text's scale, and graphics quality, its parts and
// full screen become run settings (kb::Settings) that the renderer and the window loop read each
// frame. The touch-controls keys need nothing here: the HUD reads them from the store each frame.
#include <string>

namespace kb {
class World;
}
class SettingsStore;

// One setting (a key of SettingsStore::definitions()); `world` may be null (no mixer then).
void applySettingEffect(kb::World* world, const SettingsStore& settings, const std::string& key);
// Every setting, at start-up. Run settings are written only for values the player chose, so a
// deployment setting or the command line (applied after this) still decides the rest.
void applyAllSettingEffects(kb::World* world, const SettingsStore& settings);
