#pragma once
// UiSystem: the canvases' input pass, in step 1 of the frame right after Input. It lays out every
// canvas for the window size Input reports, delivers this frame's touches to the widgets under
// them (topmost first; a touch stays with the widget it began on), carries out the taps of the
// input script, and publishes the touch pads' drags. A World service, so widgets can reach it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/ui/ui_layout.h"

namespace kb {

class Button;
class PointerTarget;
class SceneObject;
class World;

class UiSystem : public FrameSystem {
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
  // A virtual button pressed by a tap goes up at the start of the next frame.
  void releaseNextFrame(std::string buttonName) { tapReleases_.push_back(std::move(buttonName)); }

  // The object whose widgets take a touch at `px`: the topmost raycast target or interactive
  // widget there, or nullptr. Its interactive widgets (or its nearest parent's) get the touch.
  SceneObject* hitTest(glm::vec2 px) const;
  // Taps the named object as a finger would; false when it is not active or nothing on it acts.
  bool tap(World& world, const std::string& objectName);
  const UiLayout& layout() const { return layout_; }

  void beginFrame(World& world) override;

 private:
  struct Capture {
    SceneObject* object = nullptr;
    std::vector<PointerTarget*> targets;
  };
  Capture targetsFor(SceneObject* hit) const;
  bool stillLaidOut(const Capture& c) const;

  World* world_ = nullptr;
  UiLayout layout_;
  std::map<int, Capture> captures_;
  std::vector<std::string> tapReleases_;
  std::function<void(Button&)> clickHook_;
};

}  // namespace kb
