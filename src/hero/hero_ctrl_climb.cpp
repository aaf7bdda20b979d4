// HeroCtrl: climbing — the climb probe and the climbing step with its contact-kind handlers.
#include "hero/hero_ctrl.h"

void HeroCtrl::_Climb() {}
void HeroCtrl::CheckClimb() {}
