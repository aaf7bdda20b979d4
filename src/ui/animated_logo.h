#pragma once
// AnimatedLogo: shows `ninjaFrames` one after another on the object's image, `delayTime` seconds
// each. Looping, it runs for as long as the object is active; otherwise it plays the sequence
// `counter` times, then its first frame once more, and hides the object.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"

namespace kb {
class Sprite;
}

class AnimatedLogo : public kb::Behaviour {
 public:
  bool isLoop = true;
  int counter = 3;
  std::vector<const kb::Sprite*> ninjaFrames;
  float delayTime = 0.1f;
  int frameCounter = 0;

  // Starts another run of the frame routine.
  void showLogoAnim();
  kb::Routine StartLogoAnim();

  void onCreate() override;
  static void describe(kb::TypeBuilder<AnimatedLogo>& t);

 private:
  kb::Wait delay_{0.1f};
};
