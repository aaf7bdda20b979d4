/*
 * Changes the controls of labelled actions at run time and turns the differences from the shipped
 * bindings into key-value text and back. The constructor takes a snapshot of the Input's bindings,
 * which then decides what actions exist, what counts as changed and what a reset brings back. The
 * live bindings stay in the Input: rebind() and restore() edit a copy and hand it over whole, so a
 * refused rebind changes nothing. storeEntries() and restore() must agree on the keys from
 * storeKey() and on the comma format.
 */
#include "engine/input/input_remap.h"

#include <algorithm>

#include "engine/core/translation.h"
#include "engine/input/input.h"

namespace kb {

namespace {

constexpr ControlDevice kDevices[] = {ControlDevice::Keyboard, ControlDevice::Gamepad, ControlDevice::Mouse};

// These words are part of the stored keys, so changing one makes restore() report entries saved
// under the old word as unknown.
const char* deviceWord(ControlDevice d) {
  return d == ControlDevice::Keyboard ? "key" : d == ControlDevice::Gamepad ? "pad" : "mouse";
}

std::string storeKey(const std::string& action, ControlDevice d) {
  return std::string("binding_") + deviceWord(d) + "_" + action;
}

std::string joined(const std::vector<std::string>& names, const char* sep) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) out += (i ? sep : "") + names[i];
  return out;
}

// Keeps empty pieces and trims nothing: "Q,E" gives Q and E, and "Q," gives Q and an empty name.
// Empty text gives one empty name, which is why restore() handles an empty value itself.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Who else holds `c` once `action` gives up its own controls of that device.
std::optional<ControlOwner> otherHolder(const InputBindings& b, std::string_view action, const Control& c) {
  // The action's own hold on the control is skipped, so binding a control it already has is no
  // clash.
  for (const ControlOwner& o : b.ownersOf(c))
    if (o.action != action) return o;
  return std::nullopt;
}

}  // namespace

InputRemap::InputRemap(Input& input) : input_(input), defaults_(input.bindings()) {}

// The pointers lead into defaults_, so they are valid only while this remap lives, and they show
// the shipped controls, not the current ones.
std::vector<const ButtonBinding*> InputRemap::actions() const {
  std::vector<const ButtonBinding*> out;
  for (const ButtonBinding& b : defaults_.buttons)
    if (!b.label.empty()) out.push_back(&b);
  return out;
}

std::string InputRemap::current(std::string_view action, ControlDevice device) const {
  const ButtonBinding* b = input_.bindings().button(action);
  return b ? joined(b->on(device), ", ") : std::string();
}

std::optional<std::string> InputRemap::rebind(std::string_view action, const Control& control) {
  const ButtonBinding* shipped = defaults_.button(action);
  if (!shipped || shipped->label.empty()) return "no action named \"" + std::string(action) + "\" can be rebound";
  if (!InputBindings::isControlName(control)) return "unknown " + describeControl(control);
  InputBindings next = input_.bindings();
  if (auto holder = otherHolder(next, action, control))
    return kb::fill(kb::tr("{1} is already bound to {2}"), {describeControl(control), kb::tr(holder->label)});
  ButtonBinding* b = next.button(action);
  if (!b) {  // the bindings in use lost it (set from elsewhere): start from the shipped one
    next.buttons.push_back(*shipped);
    b = &next.buttons.back();
  }
  // Replaces the whole list for this device: an action with Q and E on the keyboard that is
  // rebound to E keeps E alone.
  b->on(control.device) = {control.name};
  input_.setBindings(std::move(next));
  return std::nullopt;
}

void InputRemap::resetToDefaults() { input_.setBindings(defaults_); }

bool InputRemap::isDefault() const { return storeEntries().empty(); }

// An action absent from the live bindings gives no entry. One that lost all its controls on a
// device gives an entry with empty text, which restore() reads as no controls.
std::map<std::string, std::string> InputRemap::storeEntries() const {
  std::map<std::string, std::string> out;
  for (const ButtonBinding* shipped : actions()) {
    const ButtonBinding* now = input_.bindings().button(shipped->name);
    if (!now) continue;
    for (ControlDevice d : kDevices)
      if (now->on(d) != shipped->on(d)) out[storeKey(shipped->name, d)] = joined(now->on(d), ",");
  }
  return out;
}

std::vector<std::string> InputRemap::storeKeys() const {
  std::vector<std::string> out;
  for (const ButtonBinding* shipped : actions())
    for (ControlDevice d : kDevices) out.push_back(storeKey(shipped->name, d));
  return out;
}

std::vector<std::string> InputRemap::restore(const std::map<std::string, std::string>& entries) {
  std::vector<std::string> problems;
  InputBindings next = input_.bindings();
  std::vector<std::pair<std::string, ControlDevice>> applied;  // (action, device), in key order
  for (const auto& [key, value] : entries) {
    const ButtonBinding* shipped = nullptr;
    ControlDevice device = ControlDevice::Keyboard;
    // The key is compared with rebuilt ones rather than taken apart, so underscores in action
    // names do no harm.
    for (const ButtonBinding* a : actions())
      for (ControlDevice d : kDevices)
        if (key == storeKey(a->name, d)) {
          shipped = a;
          device = d;
        }
    if (!shipped) {
      problems.push_back(key + ": no such binding; ignored");
      continue;
    }
    std::vector<std::string> names = value.empty() ? std::vector<std::string>{} : split(value);
    auto bad = std::find_if(names.begin(), names.end(), [device](const std::string& n) {
      return !InputBindings::isControlName({device, n});
    });
    if (bad != names.end()) {
      problems.push_back(key + ": unknown " + describeControl({device, *bad}) + "; the default is kept");
      continue;
    }
    ButtonBinding* b = next.button(shipped->name);
    if (!b) {
      next.buttons.push_back(*shipped);
      b = &next.buttons.back();
    }
    b->on(device) = std::move(names);
    applied.emplace_back(shipped->name, device);
  }
  // Entries are checked together, so a stored swap of two actions is not taken for a clash;
  // an entry that still clashes goes back to its default, last ones first.
  for (auto it = applied.rbegin(); it != applied.rend() && !next.conflicts().empty(); ++it) {
    // With Jump and Punch both stored as Q, Punch is visited first because its key sorts last.
    // Once it is back on its default and nothing else clashes, the loop ends and Jump keeps Q.
    ButtonBinding* b = next.button(it->first);
    bool clashes = false;
    for (const std::string& n : b->on(it->second))
      clashes = clashes || otherHolder(next, it->first, {it->second, n}).has_value();
    if (!clashes) continue;
    b->on(it->second) = defaults_.button(it->first)->on(it->second);
    problems.push_back(storeKey(it->first, it->second) + ": clashes with another binding; the default is kept");
  }
  input_.setBindings(std::move(next));
  return problems;
}

}  // namespace kb
