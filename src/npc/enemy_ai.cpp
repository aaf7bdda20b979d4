// EnemyAI: set-up, noticing, walking and running, the patrol and the chase.
#include "npc/enemy_ai.h"

#include <algorithm>
#include <optional>
#include <string>

#include "audio/sound_manager.h"
#include "engine/anim/clip_player.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "npc/guard_rules.h"
#include "state/game_constants.h"

namespace {
constexpr float kWalkSpeed = 1.5f;
constexpr float kRunSpeed = 3.0f;
constexpr float kBackStepSpeed = 4.0f;  // m/s
constexpr int kAlertVoice = 1;
}  // namespace

void EnemyAI::describe(kb::TypeBuilder<EnemyAI>& t) {
  t.field("isAlwaysTracking", &EnemyAI::isAlwaysTracking)
      .field("isAlwaysFollowAfterTracking", &EnemyAI::isAlwaysFollowAfterTracking)
      .field("hasWeapon", &EnemyAI::hasWeapon)
      .field("isLevelFailWhenCaught", &EnemyAI::isLevelFailWhenCaught)
      .field("isDelayedRequired", &EnemyAI::isDelayedRequired)
      .field("isArrowAndSurrikenAccepted", &EnemyAI::isArrowAndSurrikenAccepted)
      .field("isTalking", &EnemyAI::isTalking)
      .field("isSitting", &EnemyAI::isSitting)
      .field("patrolSpeed", &EnemyAI::patrolSpeed)
      .field("atTargetWaitTime", &EnemyAI::atTargetWaitTime)
      .field("rangeDistance", &EnemyAI::rangeDistance)
      .field("hitDelayTime", &EnemyAI::hitDelayTime)
      .field("currentHealth", &EnemyAI::currentHealth)
      .field("patrolWayPoints", &EnemyAI::patrolWayPoints)
      .field("player", &EnemyAI::player)
      .field("nav", &EnemyAI::nav)
      .field("ani", &EnemyAI::ani)
      .field("reg", &EnemyAI::reg)
      .field("calculatingDistance", &EnemyAI::calculatingDistance)
      .field("waitAtTargetTimer", &EnemyAI::waitAtTargetTimer)
      .field("wayPointIndex", &EnemyAI::wayPointIndex)
      .field("isPatrolling", &EnemyAI::isPatrolling)
      .field("isStartTracking", &EnemyAI::isStartTracking)
      .field("isDied", &EnemyAI::isDied)
      .field("isReached", &EnemyAI::isReached)
      .field("bloodParticle", &EnemyAI::bloodParticle)
      .field("hitSpark", &EnemyAI::hitSpark)
      .field("totalHealth", &EnemyAI::totalHealth)
      .field("healthBar", &EnemyAI::healthBar)
      .field("weapons", &EnemyAI::weapons)
      .field("weaponColliders", &EnemyAI::weaponColliders)
      .field("isHealthBarAttached", &EnemyAI::isHealthBarAttached)
      .field("minimapMarker", &EnemyAI::minimapMarker)
      .field("objectiveIndicator", &EnemyAI::objectiveIndicator);
}

// Sets the guard up in a fixed order: components first, then his patrol or standing pose, then the
// strike settings and routine, and last the hero. Walking and running clips, agent and body all
// depend on the components found at the top.
void EnemyAI::onStart() {
  kb::Random& random = world().random();
  if (!nav) nav = getComponent<kb::NavAgent>();
  if (!ani) ani = getComponent<kb::ClipPlayer>();
  if (!reg) reg = getComponent<kb::RigidBody>();
  // The starting health from the level data becomes the full amount, so it has to be copied before
  // any hit lowers it.
  totalHealth = currentHealth;

  // One waypoint is not a patrol: such a guard starts out standing. After a chase, though,
  // initialiseAgent does walk him to that single point.
  if (patrolWayPoints.size() >= 2) {
    if (nav) {
      nav->setEnabled(true);
      nav->stoppingDistance = 0.0f;
    }
    isPatrolling = true;
    initialiseAgent();
  } else {
    // A standing guard is not carried by the agent, so his body is made kinematic to keep gravity
    // and pushes from moving him.
    if (reg) reg->setKinematic(true);
    if (ani) {
      if (isTalking)
        ani->crossFade("talking");
      else if (isSitting)
        ani->crossFade(guard_rules::sittingClip(random.range(0, 10000)));
      else
        ani->crossFade("idle");
    }
  }

  // Each guard draws his own pace, so a group does not strike in step: a hitDelayTime of 2 s gives
  // a draw between 2 and 3 s, which strikePace then turns into the wait.
  attackingDelayTime.seconds = guard_rules::strikePace(random.range(hitDelayTime, 1.5f * hitDelayTime));

  calculatingDistance = hasWeapon ? 2.5f : 1.5f;
  // Replaces the zero set for patrols above. The same distance therefore ends a chase and a patrol
  // leg: an armed guard counts a waypoint as reached from 2.5 m, an unarmed one from 1.5 m.
  if (nav) nav->stoppingDistance = calculatingDistance;
  startRoutine(hasWeapon ? HittingToPlayerWithWeapon() : HittingToPlayerWithoutWeapon());
  for (kb::SceneObject* w : weapons)
    if (w) w->setActive(hasWeapon);

  if (!player) player = world().find("Ninja");
  if (player && hero_.bind(*player)) mPlayerController = hero_.controller();

  // Such a guard skips the noticing step in update, so he gets his run and first destination here,
  // without the alert voice.
  if (isAlwaysTracking) {
    patrolSpeed = kRunSpeed;
    if (ani) ani->crossFade("run");
    if (nav) {
      nav->setEnabled(true);
      if (player) nav->setDestination(player->transform().position());
    }
  }
  WeaponActivated(false);
}

// Returns at once while the bound hero is alive as an object; otherwise looks him up by name and
// binds again. On failure the controller pointer is cleared so that it does not outlive the hero
// it belonged to.
bool EnemyAI::findHero() {
  if (hero_.bound() && !hero_.controller()->isDestroyed()) return true;
  player = world().find("Ninja");
  if (!player || !hero_.bind(*player)) {
    mPlayerController = nullptr;
    return false;
  }
  mPlayerController = hero_.controller();
  return true;
}

// Without a hero this gives 0, which would pass for within range, so update checks player before
// it calls.
float EnemyAI::distanceToHero() const {
  return player ? glm::distance(player->transform().position(), transform().position()) : 0.0f;
}

void EnemyAI::faceTowards(const glm::vec3& point) {
  // Upright: the guard turns about the vertical axis only.
  glm::vec3 target = point;
  target.y = transform().position().y;
  if (glm::distance(target, transform().position()) > 1e-4f) transform().lookAt(target);
}

// The checks run from the widest to the narrowest: game state, level opening, a valid hero, the
// guard's own death. Only then does he notice, chase or patrol, and a chase takes precedence over
// a patrol.
void EnemyAI::update() {
  if (GameConstants::currentGameState != GameState::GamePlay) return;
  if (GameConstants::isLevelOpening) {
    standForOpening();
    return;
  }
  // The frame that looks for the hero does nothing else, even when it finds him; the guard acts
  // from the next one.
  if (!hero_.bound() || hero_.controller()->isDestroyed()) {
    findHero();
    return;
  }
  if (isDied || !player) return;

  const float distance = distanceToHero();
  // Noticing depends on distance alone, with no test of sight or facing. It happens once per
  // chase, since isStartTracking stays set until giveUpChase clears it.
  if (!isAlwaysTracking && !isStartTracking && distance < rangeDistance) {
    // The first guard to notice becomes the hero's target; later ones leave that choice alone.
    if (!hero_.ememyForTarget()) hero_.setEmemyForTarget(&transform());
    isReached = false;
    isPatrolling = false;
    isStartTracking = true;
    // From here on neither give-up test in trackingStep can succeed, so the chase has no end by
    // distance.
    if (isAlwaysFollowAfterTracking) isAlwaysTracking = true;
    if (nav) nav->stoppingDistance = calculatingDistance;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayVoiceOverSound(kAlertVoice);
    startRunning();
  }

  // Read after the noticing step, so a guard who has just noticed the hero takes his first chasing
  // step in the same frame.
  const bool tracking = isStartTracking || isAlwaysTracking;
  // This line is reached on every frame of a chase; the flag keeps a second sequence from starting
  // beside a running one.
  if (isLevelFailWhenCaught && tracking && !caughtSequenceRunning_) startRoutine(showLevelFailed());

  if (tracking) {
    // Once the hero is dead a tracking guard takes no more steps, and the return below keeps him
    // from going back to his patrol.
    if (!hero_.isDied()) trackingStep();
    return;
  }
  if (isPatrolling && !hero_.isDied()) patrolStep();
}

// The level's opening shows the guards where the player will meet them: a walker stops on the
// spot, and his first step of play sets him walking again.
void EnemyAI::standForOpening() {
  // A disabled agent also marks the guard as already stopped, so the rest runs once. When play
  // begins, patrolStep enables the agent again and finds neither moving clip playing, which leads
  // to startWalking.
  if (!nav || !nav->enabled()) return;
  nav->setEnabled(false);
  if (ani && (ani->isPlaying("walking") || ani->isPlaying("run"))) ani->crossFade("idle");
}

// The agent carries a walking guard over the mesh and his body only answers contacts: left to
// gravity it gathers speed between the agent's moves until it drops through the ground.
void EnemyAI::fixedUpdate() {
  // Kinematic bodies and guards whose agent is off are left alone; those are the standing ones.
  if (reg && !reg->isKinematic() && nav && nav->enabled()) reg->setVelocity(glm::vec3(0.0f));
}

// Undoes the standing state, in which the agent is off and the body kinematic. The clip name
// matters beyond the picture: patrolStep and trackingStep ask for it to tell whether the guard is
// already moving.
void EnemyAI::startWalking() {
  if (nav) nav->setEnabled(true);
  if (reg) reg->setKinematic(false);
  patrolSpeed = kWalkSpeed;
  if (ani) ani->crossFade("walking");
  if (nav) nav->speed = patrolSpeed;
}

void EnemyAI::startRunning() {
  if (nav) nav->setEnabled(true);
  if (reg) reg->setKinematic(false);
  patrolSpeed = kRunSpeed;
  if (ani) ani->crossFade("run");
  if (nav) nav->speed = patrolSpeed;
}

void EnemyAI::initialiseAgent() {
  if (patrolWayPoints.empty()) {
    // Nowhere to walk to: stand where the chase ended.
    if (nav) nav->setEnabled(false);
    if (reg) reg->setKinematic(true);
    if (ani && !ani->isPlaying("idle")) ani->crossFade("idle");
    return;
  }
  // Brings an index from the level data or an earlier patrol back into the list before it is used.
  wayPointIndex %= static_cast<int>(patrolWayPoints.size());
  kb::Transform* wp = patrolWayPoints[static_cast<std::size_t>(wayPointIndex)];
  if (nav && wp) nav->setDestination(wp->position());
  startWalking();
}

// Also serves guards who never patrolled: isPatrolling becomes true for them, but with an empty
// waypoint list initialiseAgent makes them stand and patrolStep returns at once. Clearing
// isStartTracking lets the guard notice the hero again.
void EnemyAI::giveUpChase(bool log) {
  isPatrolling = true;
  isStartTracking = false;
  isReached = false;
  if (log) kb::Log::write("Patrol:" + std::string(isPatrolling ? "True" : "False"));
  if (nav) nav->stoppingDistance = calculatingDistance;
  initialiseAgent();
}

void EnemyAI::patrolStep() {
  if (patrolWayPoints.empty() || !nav) return;
  // The pause below switches the agent off, so it is switched on again before its remaining
  // distance is read.
  if (!nav->enabled()) nav->setEnabled(true);
  wayPointIndex %= static_cast<int>(patrolWayPoints.size());
  kb::Transform* wp = patrolWayPoints[static_cast<std::size_t>(wayPointIndex)];
  if (wp) faceTowards(wp->position());

  if (nav->remainingDistance() > nav->stoppingDistance) {
    if (reg) reg->setKinematic(false);
    // Covers a guard still in another clip, such as idle after a pause. One already running is
    // left as he is.
    if (ani && !ani->isPlaying("run") && !ani->isPlaying("walking")) startWalking();
    return;
  }
  // The idle clip marks the stop as made, so the body and agent are put to rest when the pause
  // begins and not on each frame of it.
  if (ani && !ani->isPlaying("idle")) {
    ani->crossFade("idle");
    nav->setEnabled(false);
    if (reg) reg->setKinematic(true);
  }
  // Without a required delay the next waypoint is chosen in the very frame of arrival. With one,
  // the wait must be exceeded: at 2 s and frames of 0.5 s, the fourth frame still waits and the
  // fifth moves on.
  if (isDelayedRequired) {
    waitAtTargetTimer += kb::Time::deltaTime();
    if (waitAtTargetTimer <= atTargetWaitTime) return;
    waitAtTargetTimer = 0.0f;
  }
  // Walks the list in order and round again: with three waypoints, 2 is followed by 0.
  wayPointIndex = (wayPointIndex + 1) % static_cast<int>(patrolWayPoints.size());
  // The agent may have been switched off a few lines up and must be on before it is given a
  // destination.
  nav->setEnabled(true);
  if (kb::Transform* next = patrolWayPoints[static_cast<std::size_t>(wayPointIndex)])
    nav->setDestination(next->position());
}

// Switches between two states by isReached: running after the hero, and standing before him at
// striking distance. The facing is updated in both. Needs a valid player, which update has
// checked.
void EnemyAI::trackingStep() {
  const glm::vec3 heroPos = player->transform().position();
  faceTowards(heroPos);
  const float distance = distanceToHero();
  const float giveUp = kGiveUpFactor * rangeDistance;

  if (isReached) {
    if (!isAlwaysTracking && distance > giveUp) {
      giveUpChase(true);
      return;
    }
    // A reached guard does not follow small retreats: with a rangeDistance of 6 m, a hero who
    // backs off to 5 m is only faced, and beyond 6 m the flag drops so that the chase can resume.
    if (distance > rangeDistance) isReached = false;
    keepPersonalDistance(distance);
  } else {
    if (nav) {
      nav->setEnabled(true);
      // Set anew each frame because the hero moves; giveUpChase below replaces it with a waypoint
      // if he has got too far away.
      nav->setDestination(heroPos);
    }
    if (reg) reg->setKinematic(false);
    if (!isAlwaysTracking && distance > giveUp) {
      giveUpChase(false);
      return;
    }
    // Still on the way: returning here keeps the arrival code below for a guard within his
    // stopping distance.
    if (nav && nav->remainingDistance() > nav->stoppingDistance) {
      if (ani && !ani->isPlaying("run") && !ani->isPlaying("walking")) startRunning();
      isReached = false;
      return;
    }
  }
  // Standing at striking distance.
  if ((ani && ani->isPlaying("idle")) || isReached) return;
  isReached = true;
  if (ani) ani->crossFade("idle");
  // With the agent off and the body kinematic, neither of them shifts the standing guard;
  // keepPersonalDistance moves him by setting his position directly.
  if (nav) nav->setEnabled(false);
  if (reg) reg->setKinematic(true);
}

// Pushes a standing guard straight back, level with the ground, when the hero comes too close. The
// step is capped by the missing distance: a frame of 0.02 s allows 0.08 m, but a gap only 0.03 m
// short takes just 0.03 m.
void EnemyAI::keepPersonalDistance(float distance) {
  if (distance >= kPersonalDistance || !player) return;
  glm::vec3 away = transform().position() - player->transform().position();
  away.y = 0.0f;
  const float len = glm::length(away);
  // Straight on top of each other: back off along his own facing's reverse.
  away = len > 1e-4f ? away / len : -transform().forward();
  // Quicker than the hero walks or runs on into him, so the gap holds.
  const float step = std::min(kBackStepSpeed * kb::Time::deltaTime(), kPersonalDistance - distance);
  const glm::vec3 to = transform().position() + away * step;
  // Only over the walkable mesh (it keeps an agent's radius off walls); without one, freely.
  if (const kb::NavSystem* navSystem = kb::NavSystem::of(world()))
    if (const kb::NavMesh* mesh = navSystem->mesh()) {
      const std::optional<glm::vec3> onMesh = mesh->nearestPoint(to, glm::vec3(0.3f, 1.0f, 0.3f));
      // The nearest mesh point must lie within 5 cm sideways of the wanted spot; anything farther
      // means the spot is off the mesh, and the guard stays put. Height is left out of the
      // comparison, and the guard keeps his own.
      if (!onMesh || glm::distance(glm::vec2(onMesh->x, onMesh->z), glm::vec2(to.x, to.z)) > 0.05f) return;
    }
  transform().setPosition(to);
}
