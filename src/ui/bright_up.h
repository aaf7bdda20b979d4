#pragma once
// BrightUp: a black cover that fades out when enabled: its image's opacity falls from 255/255 at
// 150/255 a second of real time (2.5/255 a frame at 60 frames a second), so the fade lasts 1.7 s
// at any frame rate and at any time scale; then the object is destroyed (`isDestroyed`) or its
// image switched off.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {
class Image;
}

class BrightUp : public kb::Behaviour {
 public:
  // Opacity lost per second, on the 0..255 scale of `currentTrans`.
  static constexpr float kFadePerSecond = 2.5f * 60.0f;

  bool isDestroyed = true;
  kb::Image* image = nullptr;
  float currentTrans = 255.0f;

  void onEnable() override;
  void lateUpdate() override;
  static void describe(kb::TypeBuilder<BrightUp>& t);

 private:
  // The frame of the enabling shows the cover whole: the time before it is not part of the fade.
  bool fading_ = false;
};
