#pragma once
// HoldOrToggle: how a player works a button that keeps an action on (sprint, the camera's pitch
// hold): held, the action lasts while the button is down; toggled, a press turns it on and the
// next press off. The choice is a setting (`settingKey`, "hold" or "toggle"), read at each call,
// so a change on the settings screen holds at once; the latch is dropped on a switch to holding.
#include <string>

class HoldOrToggle {
 public:
  explicit HoldOrToggle(std::string settingKey) : key_(std::move(settingKey)) {}

  // Whether the setting says toggle (its default without the player's settings).
  bool toggles() const;
  // `down`: the button went down in this call's frame (a press that several physics steps of one
  // frame all see counts once: `freshPress` false for the later ones); `held`: it is down now.
  // Returns whether the action is on.
  bool update(bool down, bool held, bool freshPress = true);
  void reset() { latched_ = false; }

 private:
  std::string key_;
  bool latched_ = false;
};
