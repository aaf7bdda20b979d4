#include <cstdio>
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "hero/hero_ctrl.h"
#include "support/arena_play.h"

namespace {
class ClimbScenario : public kbtest::ArenaPlay {
 protected:
  void trace(float seconds) {
    for (int i = 0; i < int(seconds / kStep); ++i) {
      frames(1);
      if (i % 6) continue;
      glm::vec3 p = heroPosition();
      auto st = hero->a->currentState(0);
      std::printf("%5.2f pos %6.2f %5.2f %6.2f mode %d cs %d st %s %.2f tr %d g %d\n", i * kStep, p.x, p.y, p.z,
                  int(hero->baseState), int(hero->climbState), st.state ? st.fullName().c_str() : "-",
                  st.normalizedTime, hero->a->isInTransition(0), hero->grounded);
    }
  }
};
TEST_F(ClimbScenario, Debug) {
  place({-27, 0, -32}, 0);
  run(0.5f);
  stick(0, 1);
  press("Climb");
  stick(0, 0);
  trace(2.0f);
  press("Climb");
  trace(2.5f);
}
}  // namespace
