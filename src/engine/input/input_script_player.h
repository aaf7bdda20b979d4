#pragma once
// InputScriptPlayer: plays an InputScript into an Input, as the platform would feed it.
// A FrameSystem ordered just before Input: at step 1 of each frame it releases the one-frame
// presses of the previous frame and the holds that have run out, then feeds every event whose
// time has come (real time since the first frame, World::unscaledTime).
//
// Touch and mouse lines go through Input's touch and mouse calls, the platform's own. A `tap`
// asks the world's ScreenLocator where the object's centre is when its time comes, puts a finger
// down there in that frame and lifts it in the next, so whatever lies on top there takes it. An
// object that is not on screen logs one "tap: ..." line and is not tapped.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/frame_system.h"
#include "engine/input/input_script.h"

namespace kb {

class Input;
class World;

class InputScriptPlayer : public FrameSystem {
 public:
  static constexpr int kOrder = -1010;
  // Each tap's finger gets a fresh id from here up, clear of the script's own fingers.
  static constexpr int kFirstTapTouchId = InputScript::kMaxTouchId + 1;

  InputScriptPlayer(InputScript script, Input& input);
  ~InputScriptPlayer() override;
  InputScriptPlayer(const InputScriptPlayer&) = delete;
  InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

  void install(World& world);
  bool finished() const { return next_ >= script_.events.size() && releases_.empty(); }

  void beginFrame(World& world) override;

 private:
  struct Release {
    enum class What { Button, Key, Touch, GamepadButton };
    double time;  // < 0: at the next frame
    What what;
    std::string name;  // button, key or gamepad button
    int touchId = 0;
    glm::vec2 at{0.0f};
  };
  void release(const Release& r);
  void feed(const InputEvent& e, World& world);
  void tap(const std::string& name, World& world);

  InputScript script_;
  Input& input_;
  World* world_ = nullptr;
  std::size_t next_ = 0;
  std::vector<Release> releases_;
  int nextTapTouchId_ = kFirstTapTouchId;
};

}  // namespace kb
