#pragma once
// UiSystem: the canvases' input pass, in step 1 of the frame right after Input. It lays out every
// canvas for the window size Input reports, delivers this frame's touches to the widgets under
// them (topmost first; a touch stays with the widget it began on) and publishes the touch pads'
// drags. A World service, so widgets can reach it, and the world's ScreenLocator, so the input
// script's taps land where a finger on that object would.
//
// A widget's handler may change the interface while a touch is delivered (hide its own panel,
// show another, destroy objects): touches and the targets of a capture are taken as copies, a
// target that was forgotten meanwhile gets no further events, and a capture is erased by its id.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/input/screen_locator.h"
#include "engine/ui/ui_layout.h"

namespace kb {

class Button;
class PointerTarget;
class SceneObject;
class World;
struct Touch;

class UiSystem : public FrameSystem, public ScreenLocator {
 public:
  static constexpr int kOrder = -990;  // after Input (−1000)

  UiSystem();
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void install(World& world);

  // Called on every click before the button's own listeners and operation.
  void setClickHook(std::function<void(Button&)> hook) { clickHook_ = std::move(hook); }
  void notifyClick(Button& b) {
    if (clickHook_) clickHook_(b);
  }
  // Drops every touch held by `target`; widgets call it from onDisable (deactivation, destruction).
  void forget(PointerTarget* target);

  // The object whose widgets take a touch at `px`: the topmost active raycast target or
  // interactive widget there, or nullptr. Its interactive widgets (or its nearest parent's) get
  // the touch.
  SceneObject* hitTest(glm::vec2 px) const;
  const UiLayout& layout() const { return layout_; }

  // ScreenLocator: lays the canvases out as the next frame will and finds the object there.
  ScreenSpot locate(std::string_view name) override;

  void beginFrame(World& world) override;

 private:
  struct Capture {
    SceneObject* object = nullptr;
    std::vector<PointerTarget*> targets;
  };
  Capture targetsFor(SceneObject* hit) const;
  bool stillLaidOut(const Capture& c) const;
  bool stillCaptured(int touchId, const PointerTarget* target) const;
  void deliver(const Touch& t);
  glm::vec2 screenSize(World& world) const;

  World* world_ = nullptr;
  UiLayout layout_;
  std::map<int, Capture> captures_;
  std::function<void(Button&)> clickHook_;
};

}  // namespace kb
