/*
 * Turns the bindings JSON into lists of key and control names, refusing names and fields it
 * doesn't recognise. load() reads the text and hands it to parse(), which walks the top-level
 * object and has a Reader build each button and axis. The Reader checks names against the fixed
 * tables at the top, through the same static predicates that other code can call. Its first fault
 * throws a DataError with a dotted path such as buttons.Jump.keys[1], so a caller never gets a
 * half-filled InputBindings. Lookups by name then scan the filled vectors.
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

namespace kb {

namespace {

// Built on the first call and shared from then on. The std::less<> comparator lets isKeyName()
// look up a string_view without building a std::string.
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
constexpr std::array<const char*, 6> kPadAxes = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

using nlohmann::json;

struct Reader {
  const std::string& file;

  [[noreturn]] void fail(const std::string& path, const std::string& what) const { throw DataError(file, path, what); }

  // Stops at the first entry that isn't a string or that `valid` turns down. `kind` only words the
  // messages, and the index goes into the path, so a bad second entry is reported at keys[1].
  // Order and repeats stay as written, and an empty array gives an empty list.
  std::vector<std::string> names(const json& j, const std::string& path, bool (*valid)(std::string_view),
                                 const char* kind) const {
    if (!j.is_array()) fail(path, "expected an array of " + std::string(kind) + " names");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const std::string p = path + "[" + std::to_string(i) + "]";
      if (!j[i].is_string()) fail(p, "expected a " + std::string(kind) + " name, got " + j[i].dump());
      std::string n = j[i].get<std::string>();
      if (!valid(n)) fail(p, "unknown " + std::string(kind) + " \"" + n + "\"");
      out.push_back(std::move(n));
    }
    return out;
  }

  // Also reads the top-level back entry, which has the same shape. Either list may be left out and
  // stays empty. A comment field is skipped and any other field is a fault, so a misspelt "key" is
  // reported instead of leaving the button silently unbound.
  ButtonBinding button(const std::string& name, const json& j, const std::string& path) const {
    if (!j.is_object()) fail(path, "expected an object with \"keys\" and/or \"gamepad\"");
    ButtonBinding b{name, {}, {}};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string p = path + "." + it.key();
      if (it.key() == "keys")
        b.keys = names(*it, p, &InputBindings::isKeyName, "key");
      else if (it.key() == "gamepad")
        b.gamepadButtons = names(*it, p, &InputBindings::isGamepadButtonName, "gamepad button");
      else if (it.key() != "comment")
        fail(p, "unknown field");
    }
    return b;
  }

  // Fields left out keep AxisBinding's defaults, so an entry that gives only positive keys still
  // gets a dead zone of 0.2 and no inversion.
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
        if (a.deadZone < 0.0f || a.deadZone >= 1.0f) fail(p, "expected a value from 0 to below 1");
      } else if (it.key() != "comment") {
        fail(p, "unknown field");
      }
    }
    return a;
  }
};

}  // namespace

bool InputBindings::isKeyName(std::string_view name) { return keyNames().count(name) != 0; }

bool InputBindings::isGamepadButtonName(std::string_view name) {
  // Comparing a const char* with a string_view compares the characters, not the pointers. Case
  // counts: "a" is found, "A" isn't.
  return std::find(kPadButtons.begin(), kPadButtons.end(), name) != kPadButtons.end();
}

bool InputBindings::isGamepadAxisName(std::string_view name) {
  return std::find(kPadAxes.begin(), kPadAxes.end(), name) != kPadAxes.end();
}

// nlohmann::json keeps object members sorted by key, so buttons and axes come out in name order,
// not file order, and a name occurs at most once in each list. A section may be absent: its vector
// stays empty, and `back` keeps its default without keys or gamepad buttons.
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
      out.back = r.button("back", *it, key);
    } else if (key != "comment") {
      r.fail(key, "unknown field");
    }
  }
  return out;
}

InputBindings InputBindings::load(const std::string& path) { return parse(readDataFile(path), path); }

// The pointer aims into the public buttons vector, so it holds only until that vector changes or
// this object goes away. An unknown name gives nullptr. `back` is a separate member and isn't
// searched here.
const ButtonBinding* InputBindings::button(std::string_view name) const {
  for (const ButtonBinding& b : buttons)
    if (b.name == name) return &b;
  return nullptr;
}

const AxisBinding* InputBindings::axis(std::string_view name) const {
  for (const AxisBinding& a : axes)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace kb
