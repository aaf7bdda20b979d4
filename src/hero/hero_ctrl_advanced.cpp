// HeroCtrl: the entry points of climbing, swimming, flying, wall runs, the ragdoll and foot
// placement. The steps above call them at the right moments; their behaviour belongs to the
// advanced-movement work and is not part of this controller yet, so each does nothing. With them
// empty, `climbState` stays None, the hero never leaves the ground modes by himself, and the
// ground steps work on their own.
#include "hero/hero_ctrl.h"

void HeroCtrl::_Climb() {}
void HeroCtrl::CheckClimb() {}
void HeroCtrl::_Swim() {}
void HeroCtrl::_Fly() {}
void HeroCtrl::DiveRotation(float /*speed*/) {}
void HeroCtrl::WallGround() {}
void HeroCtrl::WallRun() {}
void HeroCtrl::StartRagdoll() {}
void HeroCtrl::EndRagdoll(int /*s*/) {}
void HeroCtrl::MainRotationRagDoll(float /*f*/) {}
void HeroCtrl::onAnimatorIK(int /*layer*/) {}
