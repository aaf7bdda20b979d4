#pragma once
// InputScriptPlayer: plays an InputScript into an Input, as the platform would feed it.
// A FrameSystem ordered just before Input: at step 1 of each frame it releases the one-frame
// presses of the previous frame and the holds that have run out, then feeds every event whose
// time has come (real time since the first frame, World::unscaledTime).
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/input/input_script.h"

namespace kb {

class Input;
class World;

class InputScriptPlayer : public FrameSystem {
 public:
  static constexpr int kOrder = -1010;

  InputScriptPlayer(InputScript script, Input& input);
  ~InputScriptPlayer() override;
  InputScriptPlayer(const InputScriptPlayer&) = delete;
  InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

  void install(World& world);
  bool finished() const { return next_ >= script_.events.size() && releases_.empty(); }

  void beginFrame(World& world) override;

 private:
  struct Release {
    double time;  // < 0: at the next frame
    bool key;
    std::string name;
  };
  void release(const Release& r);

  InputScript script_;
  Input& input_;
  World* world_ = nullptr;
  std::size_t next_ = 0;
  std::vector<Release> releases_;
};

}  // namespace kb
