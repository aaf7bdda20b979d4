#pragma once
// LevelAnimation: a level tile pulses while enabled: four steps of `delay` seconds (game time)
// that size its rectangle 52×36, 76×46, 90×56, 76×46 with frames 0, 1, 2, 1 of `animations`.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

namespace kb {
class Image;
class RectTransform;
class Sprite;
}  // namespace kb

class LevelAnimation : public kb::Behaviour {
 public:
  std::vector<const kb::Sprite*> animations;  // at least 3 frames
  kb::Image* mImage = nullptr;
  kb::RectTransform* mTransform = nullptr;
  float delay = 0.15f;

  void onEnable() override;
  kb::Routine StartAnimation();
  static void describe(kb::TypeBuilder<LevelAnimation>& t);
};
