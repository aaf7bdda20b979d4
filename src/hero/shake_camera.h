#pragma once
// ShakeCamera: shakes the object that carries it for a number of frames when DoShake is called
// (by scene data: a clip event or a control). The intensity falls by `shakeDecay` per frame, so
// the defaults shake for 25 frames; the object is left where the last frame put it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace kb {
template <class T>
class TypeBuilder;
}

class ShakeCamera : public kb::Behaviour {
 public:
  bool shakePosition = false;
  bool shakeRotation = false;
  float shakeIntensity = 0.5f;
  float shakeDecay = 0.02f;  // intensity lost per frame
  glm::vec3 OriginalPos{0.0f};
  glm::quat OriginalRot{1, 0, 0, 0};
  bool isShakeRunning = false;

  // Saves the current pose and starts the shake; while one runs, only the saved pose changes.
  void DoShake();
  kb::Routine ProcessShake();

  static void describe(kb::TypeBuilder<ShakeCamera>& t);
};
