#include "state/settings_effects.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/translation.h"
#include "engine/core/world.h"
#include "engine/input/look_tuning.h"
#include "engine/ui/text.h"
#include "state/settings_store.h"

namespace {

float percent(const SettingsStore& s, const std::string& key) { return static_cast<float>(s.getInt(key)) / 100.0f; }

bool runSetting(const SettingsStore& s, const std::string& key, bool always) {
  const SettingDef* d = SettingsStore::definition(key);
  const bool bare = key == "graphics_quality" || (d && d->qualityPart);
  const bool boolean = key == "fullscreen" || key == "vsync";
  if (!bare && !boolean) return false;
  kb::Settings& run = kb::Settings::instance();
  if (!s.isSet(key)) {
    // A part not chosen follows the preset again; the others keep what data or --set gave.
    if (always && d && d->qualityPart) run.set(key, "");
    return true;
  }
  run.set(key, boolean ? (s.getBool(key) ? "true" : "false") : s.get(key));
  return true;
}

void apply(kb::World* world, const SettingsStore& s, const std::string& key, bool always) {
  if (runSetting(s, key, always)) return;
  if (key == "music_volume" || key == "effects_volume" || key == "voice_volume") {
    if (kb::AudioMixer* mixer = world ? world->service<kb::AudioMixer>() : nullptr)
      mixer->setGroupVolume(key.substr(0, key.find('_')), percent(s, key));
    return;
  }
  kb::LookTuning& look = kb::LookTuning::current();
  for (auto [name, source] : {std::pair{"mouse", &look.mouse}, {"stick", &look.stick}, {"touch", &look.touch}}) {
    const std::string stem = std::string("look_") + name;
    if (key == stem + "_sensitivity") source->sensitivity = percent(s, key);
    if (key == stem + "_invert") source->invertY = s.getBool(key);
  }
  if (key == "text_scale") kb::Text::setScale(percent(s, key));
  // Texts translate as they paint: the next frame is in the new language. --set language=CODE
  // wins for the run, as for the other settings.
  if (key == "language") {
    const kb::Settings& run = kb::Settings::instance();
    const std::string code = run.has("language") ? run.get("language") : s.get(key);
    if (code != "auto" && !kb::Translation::known(code))
      kb::Log::write("warning: --set language=" + code + " is not a shipped language; English is used");
    kb::Translation::setLanguage(code);
  }
  // touch_controls_size and _opacity: the HUD's touch controls read them from the store.
}

}  // namespace

void applySettingEffect(kb::World* world, const SettingsStore& settings, const std::string& key) {
  apply(world, settings, key, true);
}

void applyAllSettingEffects(kb::World* world, const SettingsStore& settings) {
  for (const SettingDef& d : SettingsStore::definitions()) apply(world, settings, d.key, false);
}
