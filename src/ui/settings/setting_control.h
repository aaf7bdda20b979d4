#pragma once
// SettingControl: one row of the settings screen: binds the Stepper on its object (or `stepper`)
// to the setting `key` of the SettingsStore. The row takes its range or choices and its label
// from the settings table, so the data only places it; a step of the stepper sets the value at
// once, and the row shows the stored value again each frame (a preset changes its parts).
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {
class Stepper;
class Text;
}  // namespace kb
struct SettingDef;

class SettingControl : public kb::Behaviour {
 public:
  std::string key;
  kb::Stepper* stepper = nullptr;  // default: the Stepper on this object
  kb::Text* label = nullptr;       // shows the setting's name when set
  kb::Text* help = nullptr;        // shows what the setting does, when set and the table says

  void onStart() override;
  void update() override;
  static void describe(kb::TypeBuilder<SettingControl>& t);

 private:
  void showStored();
  float position(const SettingDef& def, const std::string& token) const;
  const SettingDef* def_ = nullptr;
};
