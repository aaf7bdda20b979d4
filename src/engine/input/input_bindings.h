#pragma once
// InputBindings: which keys, mouse buttons and gamepad controls reach each named button and axis,
// and which ones act as the device back key. Read from the bindings data file
// (data/input/bindings.json, format in docs/input.md); a fault throws DataError naming the file and
// the field. Labels are the players' names of the actions (the controls page, conflict reasons).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

// One pressable control of one device: a key ("Q"), a game-controller button ("x") or a mouse
// button ("left", "right", "middle").
enum class ControlDevice : std::uint8_t { Keyboard, Gamepad, Mouse };
struct Control {
  ControlDevice device = ControlDevice::Keyboard;
  std::string name;
  bool operator==(const Control&) const = default;
};
// "key Q", "gamepad x", "mouse left" (the player's wording of a control).
std::string describeControl(const Control& c);

struct ButtonBinding {
  std::string name;
  std::vector<std::string> keys;            // key names (Input's naming)
  std::vector<std::string> gamepadButtons;  // game-controller button names
  std::vector<std::string> mouseButtons;    // "left", "right", "middle"
  std::string label;                        // the player's name; empty: not listed for the player

  std::vector<std::string>& on(ControlDevice d);
  const std::vector<std::string>& on(ControlDevice d) const;
};

struct AxisBinding {
  std::string name;
  std::vector<std::string> positiveKeys, negativeKeys;  // a held key gives ±1
  std::string gamepadAxis;                              // empty: none
  bool invert = false;                                  // gamepad y axes point down
  float deadZone = 0.2f;                                // gamepad values below it read 0
  std::string mouse;                                    // "x", "y" or empty: mouse look moves it
  float mouseScale = 0.1f;                              // axis value per pixel of mouse look
  std::string positiveLabel, negativeLabel;             // the player's names of the two directions
};

// Which action holds a control: the button or axis direction, with the player's name for it.
struct ControlOwner {
  std::string action;  // button name, "back", or "Horizontal+" / "Horizontal-" for axis keys
  std::string label;   // the label, else the action
};

class InputBindings {
 public:
  static InputBindings parse(const std::string& jsonText, const std::string& fileName);
  static InputBindings load(const std::string& path);

  const ButtonBinding* button(std::string_view name) const;
  const AxisBinding* axis(std::string_view name) const;

  // The key names Input understands; bindings and input scripts may use only these.
  static bool isKeyName(std::string_view name);
  static bool isGamepadButtonName(std::string_view name);
  static bool isGamepadAxisName(std::string_view name);
  static bool isMouseButtonName(std::string_view name);
  static bool isControlName(const Control& c);

  ButtonBinding* button(std::string_view name);
  // Every binding that holds `c` (buttons, axis keys, back), in file order.
  std::vector<ControlOwner> ownersOf(const Control& c) const;
  // One line per control held by two or more actions: "key 1: Punch, First-person camera".
  std::vector<std::string> conflicts() const;

  std::vector<ButtonBinding> buttons;
  std::vector<AxisBinding> axes;
  ButtonBinding back{"back", {}, {}, {}, "Back"};
};

}  // namespace kb
