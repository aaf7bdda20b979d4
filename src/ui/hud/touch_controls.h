#pragma once
// TouchControls: shows the phone's on-screen controls (the group object it sits on, with a
// CanvasGroup) always, never, or automatically, as the player chose in the key-value store:
//
//   touch_controls          "always", "never" or "auto" (default): shown from the first touch
//                           on, hidden again by the mouse, a key or a gamepad
//   touch_controls_size     percent, 60 to 150 (default 100): each control grows or shrinks
//                           about its centre; the layout leaves room for the largest size
//   touch_controls_opacity  percent, 20 to 100 (default 100)
//
// The store is read every frame, so a change made by the settings screen shows at once; without
// a stored touch_controls the run's setting of that name counts (--set touch_controls=always). Hiding
// goes through the group (alpha 0, no touches) and leaves the controls' own active flags to the
// HUD, which shows and hides single buttons as the weapon changes.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {
class KeyValueStore;
}

class TouchControls : public kb::Behaviour {
 public:
  enum class Mode { Always, Never, Auto };
  static constexpr const char* kModeKey = "touch_controls";
  static constexpr const char* kSizeKey = "touch_controls_size";
  static constexpr const char* kOpacityKey = "touch_controls_opacity";

  static void describe(kb::TypeBuilder<TouchControls>& t);

  bool shown() const { return shown_; }
  Mode mode() const { return mode_; }
  float size() const { return size_; }
  float opacity() const { return opacity_; }
  // The mode a stored value names; Auto (with one log line) for anything else.
  static Mode parseMode(const std::string& value);

  void onStart() override;
  void update() override;

 private:
  void readStore();
  void apply();

  Mode mode_ = Mode::Auto;
  std::string lastModeValue_;
  float size_ = 1.0f, opacity_ = 1.0f, appliedSize_ = 1.0f;
  bool shown_ = false;
  std::vector<std::pair<kb::Transform*, glm::vec3>> baseScales_;
};

void registerTouchControlsType(kb::TypeRegistry& registry);
