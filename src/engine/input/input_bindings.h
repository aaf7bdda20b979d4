#pragma once
// InputBindings: which keys and gamepad controls reach each named button and axis, and which
// ones act as the device back key. Read from the bindings data file (data/input/bindings.json,
// format in docs/input.md); a fault throws DataError naming the file and the field.
#include <string>
#include <string_view>
#include <vector>

namespace kb {

struct ButtonBinding {
  std::string name;
  std::vector<std::string> keys;            // key names (Input's naming)
  std::vector<std::string> gamepadButtons;  // game-controller button names
};

struct AxisBinding {
  std::string name;
  std::vector<std::string> positiveKeys, negativeKeys;  // a held key gives ±1
  std::string gamepadAxis;                              // empty: none
  bool invert = false;                                  // gamepad y axes point down
  float deadZone = 0.2f;                                // gamepad values below it read 0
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

  std::vector<ButtonBinding> buttons;
  std::vector<AxisBinding> axes;
  ButtonBinding back{"back", {}, {}};
};

}  // namespace kb
