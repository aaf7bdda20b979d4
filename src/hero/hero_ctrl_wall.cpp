// HeroCtrl: wall moves — obstacle classing on the ground and wall runs in the air.
#include "hero/hero_ctrl.h"

void HeroCtrl::WallGround() {}
void HeroCtrl::WallRun() {}
