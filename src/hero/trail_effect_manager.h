#pragma once
// TrailEffectManager: pulses the length of the trail renderer on its object. Every 0.1 s the
// trail's time moves one step of 0.05 s towards 0.1 s, then swings across that threshold for as
// long as the object lives.
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace kb {
class TrailRenderer;
template <class T>
class TypeBuilder;
}  // namespace kb

class TrailEffectManager : public kb::Behaviour {
 public:
  kb::TrailRenderer* trailRender = nullptr;
  bool isMoveUp = false;  // the trail is lengthening

  void onCreate() override;
  // One pulse step: the lengthening or the shortening rule, by `isMoveUp`.
  void pulseStep();

  static void describe(kb::TypeBuilder<TrailEffectManager>& t);

 private:
  kb::Routine pulse();
};
