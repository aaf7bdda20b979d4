#pragma once
// CivillionAI: a civilian of the levels. A wanderer strolls between random waypoints and pauses at
// each; a prisoner stands behind its gate (`mDoor`) and runs to `mExitPoint` once the gate is open,
// and is removed on arrival; the priest wanders too, and the first touch of the hero while his
// shield is down blesses him with it and makes the priest vanish. Any other touch makes a civilian
// panic for 2 s and run on to its next waypoint. Weapons and missiles kill civilians (through the
// weapon-hit rule, tag "Civillion"), all but a spared one (`isSpared`, the hero's brother); a death
// changes no counter and no game state.
//
// Decisions are taken each frame only while alive and in GamePlay; the timed routines (the 20 s
// re-route, a touch reaction under way) keep running in every state. Set-up happens at onStart,
// when the level and its navigation mesh exist. Positions (waypoints, exit point, the civilian's
// own) are world positions, so a street may be placed anywhere in a level.
#include "engine/core/core.h"
#include "hero/civilian_hit_receiver.h"

namespace kb {
class NavAgent;
class ClipPlayer;
class RigidBody;
}  // namespace kb
class Door;

class CivillionAI : public kb::Behaviour, public CivilianHitReceiver {
 public:
  // Settings, per civilian in the level data.
  bool isPriest = false;
  bool isMale = false;  // the male or female panic voice
  bool isPrisoner = false;
  bool isSpared = false;                     // the one the hero came to free: weapons and missiles do him no harm
  float atTargetWaitTime = 1.0f;             // seconds at a waypoint; redrawn from 1..10 at set-up
  kb::Transform* patrolWayPoints = nullptr;  // a parent whose children are the waypoints
  Door* mDoor = nullptr;                     // the gate that holds a prisoner
  kb::Transform* mExitPoint = nullptr;       // where a released prisoner goes
  kb::NavAgent* nav = nullptr;               // found on the civilian
  kb::ClipPlayer* ani = nullptr;             // found on the civilian
  kb::RigidBody* reg = nullptr;              // found on the civilian

  // Working state.
  float waitAtTargetTimer = 0.0f;   // time spent at the current waypoint
  int wayPointIndex = -1;           // -1: none chosen yet
  bool isTrackOnExitPoint = false;  // a released prisoner is on its way out
  bool isDied = false;
  bool isTerrified = false;                            // the touch reaction is running
  const kb::Template* shieldParticleEffect = nullptr;  // the priest's blessing

  static void describe(kb::TypeBuilder<CivillionAI>& t);

  void onStart() override;
  void update() override;
  void onTriggerEnter(kb::Collider& other) override;
  void onCollisionEnter(const kb::Collision& collision) override;

  // The death: one of five clips, the death sound, colliders off, the body left kinematic in
  // place, the log line "Died:" and the object's name. Once only.
  void showDiedCivilion() override;
  bool isDeadCivilion() const override { return isDied; }

  int wayPointCount() const;

 private:
  void wanderStep();
  void prisonerStep();
  void walkToWayPoint();
  void startWalking();
  void startRunning();
  void faceTowards(const glm::vec3& point);
  glm::vec3 wayPointPosition(int index) const;

  kb::Routine reRoute();
  kb::Routine touchReaction(kb::SceneObject* hero);

  kb::Wait reRouteDelay_{20.0f};
  kb::Wait reactionDelay_{2.0f};
};
