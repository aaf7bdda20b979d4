#pragma once
// AnimationSystem: the animation module's entry into the frame. Animators in Normal mode and clip
// players advance in the animate phase (frame step 7) by the frame's scaled time; animators in
// AnimatePhysics mode advance in beforePhysicsStep, once per physics step, by the fixed step.
// Components register themselves while enabled; installAnimation (anim.h) creates the system.
#include <vector>

#include "engine/core/frame_system.h"

namespace kb {

class Animator;
class ClipPlayer;

class AnimationSystem : public FrameSystem {
 public:
  AnimationSystem() : FrameSystem(0) {}

  void add(Animator* a);
  void remove(Animator* a);
  void add(ClipPlayer* p);
  void remove(ClipPlayer* p);
  std::size_t animatorCount() const { return normal_.size() + physics_.size(); }

  void beforePhysicsStep(World& world, float dt) override;
  void animate(World& world, float dt) override;

 private:
  std::vector<Animator*> normal_, physics_, scratch_;
  std::vector<ClipPlayer*> players_, playerScratch_;
};

}  // namespace kb
