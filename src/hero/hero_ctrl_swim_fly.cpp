// HeroCtrl: swimming, flying and the body tilt they share.
#include "hero/hero_ctrl.h"

void HeroCtrl::_Swim() {}
void HeroCtrl::_Fly() {}
void HeroCtrl::DiveRotation(float /*speed*/) {}
