/*
 * Connects a stepper to one stored setting in both directions. onStart looks up the definition and
 * sets the stepper up as a choice or a number range; from then on its listener writes steps to the
 * SettingsStore, and update copies the stored value back to the stepper. The store is the source
 * of truth, and the stepper just displays it.
 */
#include "ui/settings/setting_control.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/stepper.h"
#include "engine/ui/text.h"
#include "state/settings_store.h"

void SettingControl::describe(kb::TypeBuilder<SettingControl>& t) {
  t.field("key", &SettingControl::key)
      .field("stepper", &SettingControl::stepper)
      .field("label", &SettingControl::label)
      .field("help", &SettingControl::help);
}

// Turns a stored token into a stepper position. A number is its own position, "35" giving 35, and
// must be readable by std::stoi, which throws otherwise. A list token becomes its index: with
// options low, mid, high, "high" gives 2, and an unknown token gives 0.
float SettingControl::position(const SettingDef& def, const std::string& token) const {
  if (!def.isList()) return static_cast<float>(std::stoi(token));
  auto it = std::find(def.options.begin(), def.options.end(), token);
  return it == def.options.end() ? 0.0f : static_cast<float>(it - def.options.begin());
}

void SettingControl::onStart() {
  if (!stepper) stepper = object().getComponent<kb::Stepper>();
  def_ = SettingsStore::definition(key);
  // A row missing its definition or its stepper logs which one and stays inert, because showStored
  // checks both again.
  if (!def_ || !stepper) {
    kb::Log::write("settings: row " + object().name() +
                   (def_ ? " has no Stepper" : " names no setting \"" + key + "\""));
    return;
  }
  if (label) label->text = def_->label;
  if (help) help->text = def_->help;
  if (def_->isList()) {
    stepper->configureChoice(def_->labels);
    stepper->wrap = true;
    // A choice shows its label only: a bar would read as an amount.
    if (stepper->bar) stepper->bar->object().setActive(false);
  } else {
    stepper->configure(static_cast<float>(def_->min), static_cast<float>(def_->max), static_cast<float>(def_->step),
                       def_->suffix);
  }
  showStored();
  stepper->addListener([this](float v) {
    SettingsStore* s = SettingsStore::current();
    if (!s || !def_) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(0);
    // Adding 0.5 before the cast rounds instead of truncating: 2.9998 gives 3, not 2.
    const int i = static_cast<int>(v + 0.5f);
    // The reverse of position: a list stores the option token at the clamped index, a number its
    // decimal text.
    s->set(key, def_->isList()
                    ? def_->options[static_cast<std::size_t>(std::clamp(i, 0, int(def_->options.size()) - 1))]
                    : std::to_string(i));
  });
}

void SettingControl::showStored() {
  const SettingsStore* s = SettingsStore::current();
  if (!s || !def_ || !stepper) return;
  stepper->show(position(*def_, s->get(key)));
}

void SettingControl::update() { showStored(); }
