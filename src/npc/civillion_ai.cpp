// CivillionAI: set-up, the frame's decisions, wandering, the re-route routine and the prisoner's
// way out.
#include "npc/civillion_ai.h"

#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "npc/civilian_rules.h"
#include "state/door.h"
#include "state/game_constants.h"

namespace {
constexpr float kWalkSpeed = 1.0f;
constexpr float kRunSpeed = 2.0f;
constexpr float kWanderStop = 1.0f;
constexpr float kMinWait = 1.0f;
constexpr float kMaxWait = 10.0f;
}  // namespace

void CivillionAI::describe(kb::TypeBuilder<CivillionAI>& t) {
  t.field("isPriest", &CivillionAI::isPriest)
      .field("isMale", &CivillionAI::isMale)
      .field("isPrisoner", &CivillionAI::isPrisoner)
      .field("isSpared", &CivillionAI::isSpared)
      .field("atTargetWaitTime", &CivillionAI::atTargetWaitTime)
      .field("patrolWayPoints", &CivillionAI::patrolWayPoints)
      .field("mDoor", &CivillionAI::mDoor)
      .field("mExitPoint", &CivillionAI::mExitPoint)
      .field("nav", &CivillionAI::nav)
      .field("ani", &CivillionAI::ani)
      .field("reg", &CivillionAI::reg)
      .field("waitAtTargetTimer", &CivillionAI::waitAtTargetTimer)
      .field("wayPointIndex", &CivillionAI::wayPointIndex)
      .field("isTrackOnExitPoint", &CivillionAI::isTrackOnExitPoint)
      .field("isDied", &CivillionAI::isDied)
      .field("isTerrified", &CivillionAI::isTerrified)
      .field("shieldParticleEffect", &CivillionAI::shieldParticleEffect);
}

// Zero stands both for a missing parent and for one without children; callers treat it as nowhere
// to walk.
int CivillionAI::wayPointCount() const { return patrolWayPoints ? patrolWayPoints->childCount() : 0; }

// A missing parent or child yields the civilian's own position, so a destination taken from it
// keeps him where he is.
glm::vec3 CivillionAI::wayPointPosition(int index) const {
  kb::Transform* wp = patrolWayPoints ? patrolWayPoints->child(index) : nullptr;
  return wp ? wp->position() : transform().position();
}

void CivillionAI::onStart() {
  if (!nav) nav = getComponent<kb::NavAgent>();
  if (!ani) ani = getComponent<kb::ClipPlayer>();
  if (!reg) reg = getComponent<kb::RigidBody>();
  // The agent is placed where the level put the object before any destination is set.
  if (nav) nav->warp(transform().position());

  if (isPrisoner) {
    if (ani) ani->crossFade("idle");
    // With no stopping distance, the arrival test in prisonerStep removes the prisoner at the exit
    // point and not a metre short of it.
    if (nav) nav->stoppingDistance = 0.0f;
  } else {
    std::vector<glm::vec3> points;
    for (int i = 0; i < wayPointCount(); ++i) points.push_back(wayPointPosition(i));
    wayPointIndex = civilian_rules::firstWaypoint(points, transform().position(), world().random());
    if (nav) nav->stoppingDistance = kWanderStop;
    if (wayPointIndex >= 0)
      walkToWayPoint();
    else if (ani)
      ani->crossFade("idle");  // nowhere to go: stand
    startRoutine(reRoute());
  }
  // Replaces whatever wait the level data gave. The draw comes after the one firstWaypoint may
  // make, so swapping them would change both results for a given random sequence.
  atTargetWaitTime = world().random().range(kMinWait, kMaxWait);
}

void CivillionAI::update() {
  if (isDied || GameConstants::currentGameState != GameState::GamePlay) return;
  if (isPrisoner)
    prisonerStep();
  else
    wanderStep();
}

void CivillionAI::faceTowards(const glm::vec3& point) {
  // Upright: a civilian turns about the vertical axis only.
  glm::vec3 target = point;
  target.y = transform().position().y;
  // Skips the turn when the point is straight above, below or at the civilian, where no horizontal
  // direction is left to look along.
  if (glm::distance(target, transform().position()) > 1e-4f) transform().lookAt(target);
}

void CivillionAI::startWalking() {
  if (reg) reg->setKinematic(false);
  if (nav) nav->speed = kWalkSpeed;
  if (ani) ani->crossFade("walking");
}

void CivillionAI::startRunning() {
  if (reg) reg->setKinematic(false);
  if (nav) nav->speed = kRunSpeed;
  if (ani) ani->crossFade("run");
}

void CivillionAI::walkToWayPoint() {
  // Rejects -1 (nothing chosen) and an index past the current children, leaving the agent's course
  // and clip as they were.
  if (wayPointIndex < 0 || wayPointIndex >= wayPointCount()) return;
  if (nav) nav->setDestination(wayPointPosition(wayPointIndex));
  startWalking();
}

void CivillionAI::wanderStep() {
  const int count = wayPointCount();
  // The touch reaction owns the civilian while it runs, so that the panic is not cut short by
  // the pause at a waypoint.
  if (count == 0 || !nav || isTerrified) return;
  // Still under way: only the facing is updated. The index is wrapped for the lookup in case the
  // waypoints have become fewer.
  if (wayPointIndex != -1 && nav->remainingDistance() > nav->stoppingDistance) {
    faceTowards(wayPointPosition(wayPointIndex % count));
    return;
  }
  // Runs on arrival and not on every waiting frame, because the idle clip then marks the pause as
  // begun. The zero speed lasts until startWalking or startRunning sets it again.
  if (ani && !ani->isPlaying("idle")) {
    ani->crossFade("idle");
    nav->speed = 0.0f;
  }
  waitAtTargetTimer += kb::Time::deltaTime();
  // The wait must be exceeded, not just met: with a wait of 4 s and frames of 0.5 s, the eighth
  // frame brings the timer to 4.0 and stays, and the ninth moves on.
  if (waitAtTargetTimer <= atTargetWaitTime) return;
  waitAtTargetTimer = 0.0f;
  // The draw may return the current waypoint, and it leaves out the last of several, which the
  // one-by-one steps of reRoute still reach.
  wayPointIndex = civilian_rules::randomWaypoint(world().random(), count);
  walkToWayPoint();
}

// Works in two phases told apart by isTrackOnExitPoint: the first frame with the gate open sends
// the prisoner off, later frames only watch for arrival.
void CivillionAI::prisonerStep() {
  if (!mDoor || !mDoor->isGateOpen || !mExitPoint || !nav) return;
  if (!isTrackOnExitPoint) {
    // The agent stood idle since set-up: put it back on the mesh where the prisoner stands, then
    // run out.
    isTrackOnExitPoint = true;
    nav->warp(transform().position());
    nav->setDestination(mExitPoint->position());
    startRunning();
    // Arrival is judged from the next frame on, not in the frame that sets the destination.
    return;
  }
  if (nav->remainingDistance() <= nav->stoppingDistance) world().destroy(&object());
}

kb::Routine CivillionAI::reRoute() {
  for (;;) {
    co_await reRouteDelay_;
    const int count = wayPointCount();
    // A dead civilian, or one without waypoints, skips the turn but keeps the routine waiting.
    if (isDied || count == 0) continue;
    // Steps through the waypoints in child order: with four of them, 3 wraps to 0, and an unset -1
    // also becomes 0. This cuts short a pause in progress.
    wayPointIndex = (wayPointIndex + 1) % count;
    walkToWayPoint();
  }
}
