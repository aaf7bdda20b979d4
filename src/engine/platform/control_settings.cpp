/*
 * Carries control settings between the store, the Input and its remapping. Construction loads
 * stored values into the Input; later changes are applied there first, then written back and
 * saved. The newest instance is the current one, and each remembers the one it replaced.
 */
#include "engine/platform/control_settings.h"

#include <map>

#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"

namespace kb {

namespace {
ControlSettings* currentSettings = nullptr;
}

ControlSettings::ControlSettings(Input& input, KeyValueStore& store)
    : input_(input), store_(store), remap_(input), previous_(currentSettings) {
  currentSettings = this;
  std::map<std::string, std::string> entries;
  // Only keys present in the store are passed on, so a missing one is not mistaken for an empty
  // binding.
  for (const std::string& key : remap_.storeKeys())
    if (store_.hasKey(key)) entries[key] = store_.getString(key);
  for (const std::string& problem : remap_.restore(entries)) Log::write("warning: store: " + problem);
  if (store_.hasKey(kMouseLookKey)) {
    const std::string mode = store_.getString(kMouseLookKey);
    if (mode == "captured")
      input_.setMouseLook(MouseLook::Captured);
    else if (mode == "hold")
      input_.setMouseLook(MouseLook::Hold);
    else
      Log::write(std::string("warning: store: ") + kMouseLookKey + ": \"" + mode +
                 "\" is neither hold nor captured; hold is used");
  }
}

ControlSettings::~ControlSettings() {
  // An instance that is no longer current leaves the newer one in place.
  if (currentSettings == this) currentSettings = previous_;
}

ControlSettings* ControlSettings::current() { return currentSettings; }

std::optional<std::string> ControlSettings::rebind(std::string_view action, const Control& control) {
  std::optional<std::string> refused = remap_.rebind(action, control);
  // An empty result means success; a refused binding leaves the store untouched.
  if (!refused) saveBindings();
  return refused;
}

void ControlSettings::resetToDefaults() {
  remap_.resetToDefaults();
  saveBindings();
}

void ControlSettings::setMouseLook(MouseLook mode) {
  input_.setMouseLook(mode);
  // Leaving captured mode also releases a pointer that is held at that moment.
  if (mode != MouseLook::Captured) input_.setPointerCaptured(false);
  store_.setString(kMouseLookKey, mouseLookName(mode));
  store_.save();
}

void ControlSettings::saveBindings() {
  const std::map<std::string, std::string> entries = remap_.storeEntries();
  for (const std::string& key : remap_.storeKeys()) {
    auto it = entries.find(key);
    if (it != entries.end())
      store_.setString(key, it->second);
    else if (store_.hasKey(key))
      store_.deleteKey(key);
  }
  store_.save();
}

}  // namespace kb
