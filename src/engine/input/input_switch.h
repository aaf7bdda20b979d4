#pragma once
// InputSwitch: one pressable thing (a key, a gamepad button, a virtual button) and its edges.
//
// Edges are stamped with the frame they belong to and with the number of physics steps that had
// completed when they happened. A per-frame reader sees an edge only in its own frame; a physics
// reader also sees it in a later frame while no physics step completed between the edge and the
// start of that frame (the press of a frame without a physics step is not lost).
#include <cstdint>

namespace kb {

struct InputClock {
  std::int64_t frame = 0;  // frames begun so far; the current frame's number
  std::int64_t steps = 0;  // physics steps completed so far
  std::int64_t stepsAtFrameStart = 0;
};

class InputSwitch {
 public:
  bool held() const { return held_; }

  // Changes the level. `latched`: the edge belongs to the next frame (fed between frames);
  // otherwise to the current one.
  void set(bool on, bool latched, const InputClock& clock) {
    if (on == held_) return;
    held_ = on;
    Edge& e = on ? down_ : up_;
    if (latched) {
      e.latched = true;
    } else {
      e.frame = clock.frame;
      e.steps = clock.steps;
    }
  }
  // Step 1 of a frame: latched edges become this frame's.
  void beginFrame(const InputClock& clock) {
    for (Edge* e : {&down_, &up_})
      if (e->latched) {
        e->latched = false;
        e->frame = clock.frame;
        e->steps = clock.steps;
      }
  }
  bool wentDown(const InputClock& clock, bool physicsReader) const { return visible(down_, clock, physicsReader); }
  bool wentUp(const InputClock& clock, bool physicsReader) const { return visible(up_, clock, physicsReader); }

 private:
  struct Edge {
    std::int64_t frame = -1;
    std::int64_t steps = -1;
    bool latched = false;
  };
  static bool visible(const Edge& e, const InputClock& c, bool physicsReader) {
    if (e.frame < 0) return false;
    if (e.frame == c.frame) return true;
    return physicsReader && e.frame < c.frame && e.steps == c.stepsAtFrameStart;
  }

  bool held_ = false;
  Edge down_, up_;
};

}  // namespace kb
