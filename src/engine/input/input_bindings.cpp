/*
 * Turns the text of a bindings file into lists of named buttons and axes plus the back binding,
 * and answers which action holds a control. Loading reads the file and hands its text to parsing,
 * which walks the JSON tree through a small reader. The reader checks each field's type and name,
 * and throws at the first fault with the path to it. The finished lists are then sorted back into
 * the order of the file. Lookups, owner searches and the conflict report scan those lists afresh
 * on each call, so they reflect edits made after loading.
 */
#include "engine/input/input_bindings.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/data_error.h"
#include "engine/core/json_text.h"
#include "engine/core/translation.h"

namespace kb {

namespace {

// Built once, on the first call, and shared from then on. The transparent comparison lets a
// string_view be looked up without first making a string of it.
const std::set<std::string, std::less<>>& keyNames() {
  static const std::set<std::string, std::less<>> names = [] {
    std::set<std::string, std::less<>> n;
    for (char c = 'A'; c <= 'Z'; ++c) n.insert(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) n.insert(std::string(1, c));
    for (int i = 1; i <= 12; ++i) n.insert("F" + std::to_string(i));
    for (const char* k :
         {"Space",     "Escape",  "Backspace", "Return",     "Tab",         "LeftShift",    "RightShift", "LeftCtrl",
          "RightCtrl", "LeftAlt", "RightAlt",  "Up",         "Down",        "Left",         "Right",      "Insert",
          "Delete",    "Home",    "End",       "PageUp",     "PageDown",    "Minus",        "Equals",     "Comma",
          "Period",    "Slash",   "Semicolon", "Apostrophe", "LeftBracket", "RightBracket", "Backslash",  "Backquote"})
      n.insert(k);
    return n;
  }();
  return names;
}

// These spellings are matched exactly, case included: "dpup" is a button, "DpUp" is not.
constexpr std::array<const char*, 15> kPadButtons = {"a",
                                                     "b",
                                                     "x",
                                                     "y",
                                                     "back",
                                                     "guide",
                                                     "start",
                                                     "leftstick",
                                                     "rightstick",
                                                     "leftshoulder",
                                                     "rightshoulder",
                                                     "dpup",
                                                     "dpdown",
                                                     "dpleft",
                                                     "dpright"};
constexpr std::array<const char*, 3> kMouseButtons = {"left", "right", "middle"};
constexpr std::array<const char*, 6> kPadAxes = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

using nlohmann::json;

// Carries the file name so that each fault can report it together with the field's path. It keeps
// only a reference, so the name must outlive the reader.
struct Reader {
  const std::string& file;

  // Never returns, so the checks below need no else branch: the code after a failed check is not
  // reached.
  [[noreturn]] void fail(const std::string& path, const std::string& what) const { throw DataError(file, path, what); }

  // Reads a list of names and checks each with `valid`; `kind` only words the messages. An empty
  // array gives an empty list, and a name given twice stays twice. The first bad entry throws, so
  // no partly read list gets out.
  std::vector<std::string> names(const json& j, const std::string& path, bool (*valid)(std::string_view),
                                 const char* kind) const {
    if (!j.is_array()) fail(path, "expected an array of " + std::string(kind) + " names");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
      // Entries are counted from 0: the second key of a button Punch is reported as
      // "buttons.Punch.keys[1]".
      const std::string p = path + "[" + std::to_string(i) + "]";
      if (!j[i].is_string()) fail(p, "expected a " + std::string(kind) + " name, got " + j[i].dump());
      std::string n = j[i].get<std::string>();
      if (!valid(n)) fail(p, "unknown " + std::string(kind) + " \"" + n + "\"");
      out.push_back(std::move(n));
    }
    return out;
  }

  std::string text(const json& j, const std::string& path) const {
    if (!j.is_string()) fail(path, "expected a text, got " + j.dump());
    return j.get<std::string>();
  }

  // Also reads the "back" section, which has the same fields. Each field may be left out and then
  // stays empty.
  ButtonBinding button(const std::string& name, const json& j, const std::string& path) const {
    if (!j.is_object()) fail(path, "expected an object with \"keys\", \"gamepad\" and/or \"mouse\"");
    // The braces follow the member order of ButtonBinding: name, keys, gamepad buttons, mouse
    // buttons, label.
    ButtonBinding b{name, {}, {}, {}, {}};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string p = path + "." + it.key();
      if (it.key() == "keys")
        b.keys = names(*it, p, &InputBindings::isKeyName, "key");
      else if (it.key() == "gamepad")
        b.gamepadButtons = names(*it, p, &InputBindings::isGamepadButtonName, "gamepad button");
      else if (it.key() == "mouse")
        b.mouseButtons = names(*it, p, &InputBindings::isMouseButtonName, "mouse button");
      else if (it.key() == "label")
        b.label = text(*it, p);
      else if (it.key() != "comment")
        fail(p, "unknown field");
    }
    return b;
  }

  // Fields left out keep the defaults of AxisBinding, for example a dead zone of 0.2.
  AxisBinding axis(const std::string& name, const json& j, const std::string& path) const {
    if (!j.is_object()) fail(path, "expected an object");
    AxisBinding a;
    a.name = name;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string p = path + "." + it.key();
      if (it.key() == "positive")
        a.positiveKeys = names(*it, p, &InputBindings::isKeyName, "key");
      else if (it.key() == "negative")
        a.negativeKeys = names(*it, p, &InputBindings::isKeyName, "key");
      else if (it.key() == "gamepad") {
        // A single name here, not an array: an axis has at most one gamepad axis, while its keys
        // come as lists.
        if (!it->is_string()) fail(p, "expected a gamepad axis name, got " + it->dump());
        a.gamepadAxis = it->get<std::string>();
        if (!InputBindings::isGamepadAxisName(a.gamepadAxis)) fail(p, "unknown gamepad axis \"" + a.gamepadAxis + "\"");
      } else if (it.key() == "invert") {
        if (!it->is_boolean()) fail(p, "expected true or false, got " + it->dump());
        a.invert = it->get<bool>();
      } else if (it.key() == "deadZone") {
        const std::optional<float> dz = jsonFloat(*it);
        if (!dz) fail(p, "expected a number, got " + it->dump());
        a.deadZone = *dz;
        // 0 is accepted and 1 is refused: 0.2 passes, while 1.0 or -0.1 throws.
        if (a.deadZone < 0.0f || a.deadZone >= 1.0f) fail(p, "expected a value from 0 to below 1");
      } else if (it.key() == "mouse") {
        a.mouse = text(*it, p);
        if (a.mouse != "x" && a.mouse != "y") fail(p, "expected \"x\" or \"y\", got \"" + a.mouse + "\"");
      } else if (it.key() == "mouseScale") {
        // Unlike the dead zone this has no range check, so zero and negative scales are accepted.
        const std::optional<float> scale = jsonFloat(*it);
        if (!scale) fail(p, "expected a number, got " + it->dump());
        a.mouseScale = *scale;
      } else if (it.key() == "positiveLabel") {
        a.positiveLabel = text(*it, p);
      } else if (it.key() == "negativeLabel") {
        a.negativeLabel = text(*it, p);
      } else if (it.key() != "comment") {
        fail(p, "unknown field");
      }
    }
    return a;
  }
};

// The reader's objects come sorted by name; the player's lists follow the file.
void inFileOrder(const std::string& jsonText, InputBindings& b) {
  // Parses the same text a second time, because the default json type sorts its keys while
  // ordered_json keeps them as written. The last two arguments turn exceptions off and allow
  // comments in the text.
  const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(jsonText, nullptr, false, true);
  // A name's rank is its position within its section. If the file has Punch before Block, the
  // reader delivers Block, Punch; the ranks are Punch 0 and Block 1, so sorting gives Punch,
  // Block.
  auto rank = [&ordered](const char* section, const std::string& name) {
    // The check for the section has to come first, since indexing a constant object with a missing
    // key is not allowed. Equal ranks of 0 leave the stable sort nothing to change.
    if (!ordered.is_object() || !ordered.contains(section)) return std::size_t{0};
    std::size_t i = 0;
    for (const auto& item : ordered[section].items()) {
      if (item.key() == name) return i;
      ++i;
    }
    return i;
  };
  std::stable_sort(b.buttons.begin(), b.buttons.end(), [&](const ButtonBinding& x, const ButtonBinding& y) {
    return rank("buttons", x.name) < rank("buttons", y.name);
  });
  std::stable_sort(b.axes.begin(), b.axes.end(), [&](const AxisBinding& x, const AxisBinding& y) {
    return rank("axes", x.name) < rank("axes", y.name);
  });
}

}  // namespace

bool InputBindings::isKeyName(std::string_view name) { return keyNames().count(name) != 0; }

bool InputBindings::isGamepadButtonName(std::string_view name) {
  // Comparing with a string_view compares the characters, not the pointers held in the array.
  return std::find(kPadButtons.begin(), kPadButtons.end(), name) != kPadButtons.end();
}

bool InputBindings::isGamepadAxisName(std::string_view name) {
  return std::find(kPadAxes.begin(), kPadAxes.end(), name) != kPadAxes.end();
}

bool InputBindings::isMouseButtonName(std::string_view name) {
  return std::find(kMouseButtons.begin(), kMouseButtons.end(), name) != kMouseButtons.end();
}

// The name is checked against its own device's list only: "x" is valid for the gamepad but not for
// the keyboard, which has "X".
bool InputBindings::isControlName(const Control& c) {
  switch (c.device) {
    case ControlDevice::Keyboard:
      return isKeyName(c.name);
    case ControlDevice::Gamepad:
      return isGamepadButtonName(c.name);
    case ControlDevice::Mouse:
      return isMouseButtonName(c.name);
  }
  // Reached only by a device value outside the enum.
  return false;
}

// The pattern goes through tr() with its placeholder still in it, and the name is filled in
// afterwards, so one entry per device serves all names.
std::string describeControl(const Control& c) {
  switch (c.device) {
    case ControlDevice::Keyboard:
      return kb::fill(kb::tr("key {1}"), {c.name});
    case ControlDevice::Gamepad:
      return kb::fill(kb::tr("gamepad {1}"), {c.name});
    case ControlDevice::Mouse:
      return kb::fill(kb::tr("mouse {1}"), {c.name});
  }
  return c.name;
}

// Returns the binding's own list, not a copy, so a change made through the reference changes the
// binding.
std::vector<std::string>& ButtonBinding::on(ControlDevice d) {
  return d == ControlDevice::Keyboard ? keys : d == ControlDevice::Gamepad ? gamepadButtons : mouseButtons;
}

const std::vector<std::string>& ButtonBinding::on(ControlDevice d) const {
  // The cast does no harm because the other overload only picks a member and writes nothing, and
  // the result is const again on return.
  return const_cast<ButtonBinding*>(this)->on(d);
}

// `fileName` is used for messages only; nothing is opened here. A section that is left out leaves
// its list empty, or the default back binding in place.
InputBindings InputBindings::parse(const std::string& jsonText, const std::string& fileName) {
  const json root = parseJsonText(jsonText, fileName);
  Reader r{fileName};
  if (!root.is_object()) r.fail("", "expected an object with \"buttons\", \"axes\" and \"back\"");
  InputBindings out;
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& key = it.key();
    if (key == "buttons") {
      if (!it->is_object()) r.fail(key, "expected an object of button names");
      for (auto b = it->begin(); b != it->end(); ++b) out.buttons.push_back(r.button(b.key(), *b, key + "." + b.key()));
    } else if (key == "axes") {
      if (!it->is_object()) r.fail(key, "expected an object of axis names");
      for (auto a = it->begin(); a != it->end(); ++a) out.axes.push_back(r.axis(a.key(), *a, key + "." + a.key()));
    } else if (key == "back") {
      // Replaces the whole default binding, including its label "Back", so a section without a
      // label ends up with an empty one.
      out.back = r.button("back", *it, key);
    } else if (key != "comment") {
      r.fail(key, "unknown field");
    }
  }
  // Has to wait until the loop is done, as it sorts both complete lists.
  inFileOrder(jsonText, out);
  return out;
}

InputBindings InputBindings::load(const std::string& path) { return parse(readDataFile(path), path); }

// Returns the first match, or null when there is none. The back binding is not searched, being
// kept outside the list. The pointer leads into the vector, so adding, removing or sorting buttons
// can make it stale.
const ButtonBinding* InputBindings::button(std::string_view name) const {
  for (const ButtonBinding& b : buttons)
    if (b.name == name) return &b;
  return nullptr;
}

ButtonBinding* InputBindings::button(std::string_view name) {
  for (ButtonBinding& b : buttons)
    if (b.name == name) return &b;
  return nullptr;
}

// A button counts once even if it lists the control twice, but an axis with the same key in both
// directions gives two owners.
std::vector<ControlOwner> InputBindings::ownersOf(const Control& c) const {
  std::vector<ControlOwner> out;
  auto holds = [&c](const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), c.name) != names.end();
  };
  for (const ButtonBinding& b : buttons)
    if (holds(b.on(c.device))) out.push_back({b.name, b.label.empty() ? b.name : b.label});
  // Axis directions are held by keys alone, so other devices skip this loop.
  if (c.device == ControlDevice::Keyboard)
    for (const AxisBinding& a : axes) {
      // The action carries the sign while the fallback label does not: an unlabelled Horizontal
      // gives "Horizontal+" with the label "Horizontal".
      if (holds(a.positiveKeys)) out.push_back({a.name + "+", a.positiveLabel.empty() ? a.name : a.positiveLabel});
      if (holds(a.negativeKeys)) out.push_back({a.name + "-", a.negativeLabel.empty() ? a.name : a.negativeLabel});
    }
  // The fallback is needed for a back section that was read from a file without a label.
  if (holds(back.on(c.device))) out.push_back({"back", back.label.empty() ? "Back" : back.label});
  return out;
}

// Works in two passes: gather each bound control once, then ask ownersOf() who holds it. An action
// here includes a single axis direction, so a key bound to both ends of one axis is reported too.
std::vector<std::string> InputBindings::conflicts() const {
  // A vector rather than a set, so the lines come out in the order in which the bindings first
  // mention the controls.
  std::vector<Control> seen;
  auto consider = [&seen](ControlDevice d, const std::vector<std::string>& names) {
    for (const std::string& n : names)
      if (std::find(seen.begin(), seen.end(), Control{d, n}) == seen.end()) seen.push_back({d, n});
  };
  for (const ButtonBinding& b : buttons)
    for (ControlDevice d : {ControlDevice::Keyboard, ControlDevice::Gamepad, ControlDevice::Mouse})
      consider(d, b.on(d));
  for (const AxisBinding& a : axes) {
    consider(ControlDevice::Keyboard, a.positiveKeys);
    consider(ControlDevice::Keyboard, a.negativeKeys);
  }
  for (ControlDevice d : {ControlDevice::Keyboard, ControlDevice::Gamepad, ControlDevice::Mouse})
    consider(d, back.on(d));
  std::vector<std::string> out;
  for (const Control& c : seen) {
    const std::vector<ControlOwner> owners = ownersOf(c);
    if (owners.size() < 2) continue;
    std::string line = describeControl(c) + ":";
    // The first owner follows a space and later ones a comma: owners Punch and Block of key Q give
    // "key Q: Punch, Block" with untranslated wording.
    for (std::size_t i = 0; i < owners.size(); ++i) line += (i ? ", " : " ") + owners[i].label;
    out.push_back(line);
  }
  return out;
}

const AxisBinding* InputBindings::axis(std::string_view name) const {
  for (const AxisBinding& a : axes)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace kb
