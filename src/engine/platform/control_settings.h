#pragma once
// ControlSettings: the player's control settings (rebound buttons, mouse look), kept in the
// game's key-value store next to the progress, under keys of their own ("binding_key_Punch",
// "binding_pad_Jump", "binding_mouse_Punch", "mouse_look" = "hold" | "captured").
//
// Made once the Input has its shipped bindings and the store is open: it reads the stored
// settings into the Input. A stored entry that cannot be used (an unknown key name, a clash,
// a mouse_look that is neither word) keeps the default and logs one line naming it; the store
// itself is left as it is until the player changes a control. Every change through it is saved
// at once. The settings screen reaches it through ControlSettings::current().
//
//   auto* controls = kb::ControlSettings::current();
//   controls->remap().actions();                                   // what may be rebound
//   controls->remap().current("Punch", kb::ControlDevice::Gamepad); // "x"
//   if (auto why = controls->rebind("Punch", {kb::ControlDevice::Keyboard, "T"})) show(*why);
//   controls->resetToDefaults();
//   controls->setMouseLook(kb::MouseLook::Captured);
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/input/input_remap.h"

namespace kb {

class KeyValueStore;

class ControlSettings {
 public:
  static constexpr const char* kMouseLookKey = "mouse_look";

  ControlSettings(Input& input, KeyValueStore& store);
  ~ControlSettings();
  ControlSettings(const ControlSettings&) = delete;
  ControlSettings& operator=(const ControlSettings&) = delete;

  // The running game's settings (the last one made and not yet destroyed), or nullptr.
  static ControlSettings* current();

  const InputRemap& remap() const { return remap_; }
  // InputRemap::rebind, saved to the store when it succeeds.
  std::optional<std::string> rebind(std::string_view action, const Control& control);
  // Every binding back to the shipped one; the stored bindings are removed.
  void resetToDefaults();
  MouseLook mouseLook() const { return input_.mouseLook(); }
  void setMouseLook(MouseLook mode);

  static const char* mouseLookName(MouseLook mode) { return mode == MouseLook::Captured ? "captured" : "hold"; }

 private:
  void saveBindings();

  Input& input_;
  KeyValueStore& store_;
  InputRemap remap_;
  ControlSettings* previous_ = nullptr;
};

}  // namespace kb
