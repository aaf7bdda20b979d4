#pragma once
// FocusMute: silences the game while its window has lost the focus and gives the sound back when
// the focus returns. It reads Input's focus (fed by the window, or by an input script's `focus`
// lines), so a script mutes exactly as an alt-tab does; the master volume is left as it was set.
#include "engine/core/frame_system.h"

namespace app {

class FocusMute : public kb::FrameSystem {
 public:
  static constexpr int kOrder = -980;  // after Input and the interface pass

  FocusMute() : kb::FrameSystem(kOrder) {}
  void beginFrame(kb::World& world) override;
};

}  // namespace app
