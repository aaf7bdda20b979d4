#pragma once
// BrightUp: a black cover that fades out when enabled: its image's opacity falls from 255/255 by
// 2.5/255 each frame (frames, not seconds: 102 frames), then the object is destroyed
// (`isDestroyed`) or its image switched off.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {
class Image;
}

class BrightUp : public kb::Behaviour {
 public:
  bool isDestroyed = true;
  kb::Image* image = nullptr;
  float currentTrans = 255.0f;

  void onEnable() override;
  void lateUpdate() override;
  static void describe(kb::TypeBuilder<BrightUp>& t);
};
