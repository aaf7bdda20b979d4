#pragma once
// UiFocus: every panel by keyboard and gamepad, with no code of the panel's own. In step 1, right
// after the UI's pointer pass, it finds the active panel's buttons and moves a focus ring over
// them:
//   - arrow keys, the d-pad or the left stick move the ring to the nearest button that way;
//   - Return or gamepad A clicks the ringed button (as a finger would: sound, operation);
//   - gamepad B is the back key (Escape already is one), so each panel's own back handling runs.
// The active panel is the topmost full-window cover (a raycast-target graphic spanning nearly all
// of the window: the dimmed backdrop of a pause or end panel, a confirmation) and what is drawn
// in front of it; without a cover, the whole screen. Its buttons are the interactable ones on
// screen, except the on-screen play controls (VirtualButton). The ring shows from the first
// keyboard or pad press of a menu key and hides when a finger or the mouse presses; a panel that
// changes keeps it, on its button marked firstFocus or else its first button (in draw order).
//
// The game closes navigation while it plays (setGate), so the arrow keys and the pad's buttons
// reach the hero then.
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/frame_system.h"

namespace kb {

class Button;
class Input;
class UiLayout;
class World;

class UiFocus : public FrameSystem {
 public:
  static constexpr int kOrder = -985;  // after UiSystem (−990)
  static constexpr float kStickThreshold = 0.5f;
  static constexpr float kStickRepeat = 0.35f;  // seconds between moves of a held stick

  UiFocus();
  ~UiFocus() override;
  UiFocus(const UiFocus&) = delete;
  UiFocus& operator=(const UiFocus&) = delete;

  void install(World& world);
  // Navigation runs only while `open` says so (none: always).
  void setGate(std::function<bool()> open) { gate_ = std::move(open); }

  // The ringed button, or nullptr (no ring).
  Button* focused() const { return ringShown_ ? focused_ : nullptr; }
  // The ring's rectangle in window pixels (top-left, size) as `layout` places the ringed button.
  std::optional<std::pair<glm::vec2, glm::vec2>> ringRect(const UiLayout& layout) const;

  void beginFrame(World& world) override;

 private:
  std::optional<glm::vec2> direction(const Input& in, float dt);

  World* world_ = nullptr;
  std::function<bool()> gate_;
  Button* focused_ = nullptr;
  bool ringShown_ = false;
  glm::vec2 lastStick_{0.0f};  // the way the stick was last pushed, 0 when in the middle
  float stickWait_ = 0.0f;
};

}  // namespace kb
