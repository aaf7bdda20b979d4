#pragma once
// ObjectiveIndicator: an on-screen marker over a target. Its object (a UI graphic, or anything
// under one) is kept `offset` above the target when a target is set. fadeOut(seconds) lowers the
// alpha of every Graphic on the object and its children linearly over that much game time, then
// deactivates the object; a fade of 0 s or less deactivates at once.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class Graphic;

class ObjectiveIndicator : public Behaviour {
 public:
  Transform* target = nullptr;
  glm::vec3 offset{0.0f, 2.5f, 0.0f};

  static void describe(TypeBuilder<ObjectiveIndicator>& t);

  void fadeOut(float seconds);
  bool isFading() const { return fading_; }
  // 1 when fully shown, 0 once faded.
  float alpha() const { return alpha_; }

  void lateUpdate() override;
  // Deactivation stops the fade where it is.
  void onDisable() override { fading_ = false; }

 private:
  Routine fadeRoutine(float seconds);
  void applyAlpha(float a);

  struct Faded {
    Graphic* graphic;
    float baseAlpha;
  };
  std::vector<Faded> graphics_;
  RoutineHandle fade_;
  float alpha_ = 1.0f;
  bool fading_ = false;
};

}  // namespace kb
