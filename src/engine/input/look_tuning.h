#pragma once
// LookTuning: the player's view-turning preferences per source, applied where each source enters
// the look axes ("Mouse X", "Mouse Y"): the gamepad stick in Input::getAxis, the mouse and the
// fingers on a TouchPad (scripted pad drags count as the touch pad). One per process, like the
// run's settings; the settings screen changes it and the next frame turns with it.
#include <string_view>

namespace kb {

struct LookSource {
  float sensitivity = 1.0f;  // multiplies the source's look value
  bool invertY = false;      // flips the vertical look
  float apply(float value, bool vertical) const { return value * sensitivity * (vertical && invertY ? -1.0f : 1.0f); }
};

struct LookTuning {
  static constexpr std::string_view kHorizontalAxis = "Mouse X";
  static constexpr std::string_view kVerticalAxis = "Mouse Y";

  LookSource mouse, stick, touch;

  static LookTuning& current();
};

}  // namespace kb
