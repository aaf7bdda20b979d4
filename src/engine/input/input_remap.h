#pragma once
// InputRemap: the player's rebinding of the named buttons, over the bindings the game shipped.
//
// The defaults are the Input's bindings when the remap is made (data/input/bindings.json). The
// actions a player may rebind are the labelled buttons of that file. A rebind gives an action one
// control on one device (keyboard, gamepad or mouse) in place of what it had there; its controls
// on the other devices stay. A control that another action (button, movement key, back key)
// already holds is refused with the reason, and nothing changes. The remap keeps no store of its
// own: storeEntries() and restore() turn the changes into key-value entries and back
// (ControlSettings in engine/platform keeps them in the game's store).
//
//   InputRemap remap(input);
//   if (auto why = remap.rebind("Punch", {ControlDevice::Keyboard, "T"})) show(*why);
//   remap.current("Punch", ControlDevice::Keyboard);   // "T"
//   remap.resetToDefaults();
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_bindings.h"

namespace kb {

class Input;

class InputRemap {
 public:
  // Takes the Input's current bindings as the defaults.
  explicit InputRemap(Input& input);

  // The rebindable actions in file order (the labelled buttons of the defaults).
  std::vector<const ButtonBinding*> actions() const;
  // The controls `action` has on `device` now ("Q"; several joined by ", "), "" when none.
  std::string current(std::string_view action, ControlDevice device) const;
  // Binds `control` to `action`. Returns nullopt when done, else why not, naming the holder:
  // "key Space is already bound to Jump"; also for an unknown action or control name.
  std::optional<std::string> rebind(std::string_view action, const Control& control);
  // Every action back to its shipped controls.
  void resetToDefaults();
  bool isDefault() const;

  // The changes as key-value entries, one per action and device that differs from the
  // defaults: "binding_key_Punch" -> "T" (names joined by ","). Keys of every possible entry:
  std::map<std::string, std::string> storeEntries() const;
  std::vector<std::string> storeKeys() const;
  // Applies entries read back from a store. An entry that names no action, an unknown control or
  // one that would clash keeps the default; one line per such entry is returned:
  // `binding_key_Punch: unknown key "Qq"; the default is kept`.
  std::vector<std::string> restore(const std::map<std::string, std::string>& entries);

  const InputBindings& defaults() const { return defaults_; }

 private:
  Input& input_;
  InputBindings defaults_;
};

}  // namespace kb
