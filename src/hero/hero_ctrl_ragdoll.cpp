// HeroCtrl: the ragdoll and the inverse-kinematics pass (foot placement, combat look-at).
#include "hero/hero_ctrl.h"

void HeroCtrl::StartRagdoll() {}
void HeroCtrl::EndRagdoll(int /*s*/) {}
void HeroCtrl::MainRotationRagDoll(float /*f*/) {}
void HeroCtrl::onAnimatorIK(int /*layer*/) {}
