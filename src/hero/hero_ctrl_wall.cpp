// HeroCtrl: wall moves — obstacle classing on the ground and wall runs in the air. Both only
// raise animation parameters and set the body's velocity; the states of baseC behind "WallLow",
// "WallHigh", "WallRunL", "WallRunR" and "WallRunUp" play the moves. Rays start at the hero's
// origin (his feet) raised along his up axis and are cast against `wallRunLayers`.
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "hero/hero_ctrl.h"

HeroCtrl::ObstacleFlags HeroCtrl::obstacleClass(bool lowHit, bool highHit) {
  return ObstacleFlags{lowHit && !highHit, highHit};
}

HeroCtrl::WallRunSide HeroCtrl::wallRunSide(bool leftHit, bool rightHit, bool frontHit) {
  if (leftHit) return WallRunSide::Left;
  if (rightHit) return WallRunSide::Right;
  if (frontHit) return WallRunSide::Up;
  return WallRunSide::None;
}

bool HeroCtrl::wallRay(const glm::vec3& origin, const glm::vec3& direction, float length) {
  if (!kb::PhysicsWorld::of(world())) return false;
  return kb::Physics::raycast(origin, direction, length, wallRunLayers).has_value();
}

void HeroCtrl::WallGround() {
  if (!a || !hero) return;
  if (v < 0.5f) {
    setBool("WallLow", false);
    setBool("WallHigh", false);
    return;
  }
  const float radius = col ? col->radius() : 0.0f;
  const glm::vec3 p = hero->position(), up = hero->up(), forward = hero->forward();
  const bool high = wallRay(p + up * 1.4f, forward, radius * 1.6f);
  const bool low = wallRay(p + up * 1.0f, forward, radius * 1.5f);
  // The vault variant is chosen when the jump is asked for, so that the transition sees it.
  if (doJumpDown) a->setInteger("RandomM", world().random().range(0, 3));
  const ObstacleFlags flags = obstacleClass(low, high);
  setBool("WallLow", flags.wallLow);
  setBool("WallHigh", flags.wallHigh);
}

void HeroCtrl::WallRun() {
  if (!a || !hero) return;
  if (!canWallRun || v < 0.2f) return;
  const glm::vec3 origin = hero->position() + hero->up();
  const glm::vec3 right = hero->right(), forward = hero->forward(), up = hero->up();
  const float reach = (col ? col->radius() : 0.0f) + 0.2f;
  const bool left = wallRay(origin, -right + forward / 4.0f, reach);
  const bool rightHit = wallRay(origin, right + forward / 4.0f, reach);
  const bool front = wallRay(origin, forward, reach);
  if (a->isInTransition(0) || (rb && rb->isKinematic())) return;

  const WallRunSide side = wallRunSide(left, rightHit, front);
  auto start = [&](const char* stateName, const char* param) {
    if (st.isName(stateName)) return;
    setBool(param, true);
    startRoutine(WallRunCoolDown(3.0f));
  };
  switch (side) {
    case WallRunSide::Left:
    case WallRunSide::Right:
      if (rb) rb->setVelocity(forward * std::abs(v) + up * 3.0f);
      if (side == WallRunSide::Left)
        start("WallRun.RunL", "WallRunL");
      else
        start("WallRun.RunR", "WallRunR");
      break;
    case WallRunSide::Up:
      if (rb) rb->setVelocity(forward / 2.0f);
      start("WallRun.RunUp", "WallRunUp");
      break;
    case WallRunSide::None:
      break;
  }
  if (side != WallRunSide::None && doJumpDown) {
    startRoutine(NavControllerInJump());
    setBool("Jump", true);
    playSound(10);
  }
  setBool("WallRunL", left);
  setBool("WallRunR", rightHit);
  setBool("WallRunUp", front);
}

kb::Routine HeroCtrl::WallRunCoolDown(float sec) {
  canWallRun = true;
  co_await kb::wait(sec * 0.25f);
  canWallRun = false;
  for (const char* p : {"WallRunL", "WallRunR", "WallRunUp"}) setBool(p, false);
  co_await kb::wait(sec);
  canWallRun = true;
}
