#pragma once
// EnemyAI: a castle guard. It patrols a loop of waypoints or holds a pose (idle, talking,
// sitting), notices the hero by distance, chases him on the navigation mesh, stops at striking
// distance and strikes at its own pace T with sword and kicks (armed) or fists and kicks; its
// weapon colliders hurt the hero on contact during a strike clip. It takes hits (sometimes
// parried), shows a health bar and blood, and dies with one of five death clips, raising
// EnemyDiedCounter. Decisions are taken only while the game state is GamePlay.
//
// Set-up happens at onStart, when the level and its navigation mesh exist. The hero is the
// object named "Ninja" (tag "Player"); guards are tagged "Enemy".
#include <vector>

#include "engine/core/core.h"
#include "hero/hit_receiver.h"
#include "npc/hero_link.h"

namespace kb {
class NavAgent;
class ClipPlayer;
class RigidBody;
class BoxCollider;
}  // namespace kb

class EnemyAI : public kb::Behaviour, public HitReceiver {
 public:
  // Settings, per guard in the level data.
  bool isAlwaysTracking = false;             // chase from the start and never give up
  bool isAlwaysFollowAfterTracking = false;  // once noticed, never give up
  bool hasWeapon = false;                    // sword strikes, else fists and kicks
  bool isLevelFailWhenCaught = false;        // the level fails once this guard notices the hero
  bool isDelayedRequired = false;            // wait `atTargetWaitTime` at each waypoint
  bool isArrowAndSurrikenAccepted = false;   // carries a shield against arrows and shurikens
  bool isTalking = false;                    // pose without a patrol
  bool isSitting = false;                    // pose without a patrol, not talking
  float patrolSpeed = 3.0f;                  // m/s last chosen: 1.5 walking, 3 running
  float atTargetWaitTime = 3.0f;             // seconds at a waypoint
  float rangeDistance = 3.0f;                // noticing distance; given up beyond 1.5 times it
  float hitDelayTime = 2.0f;                 // base of the strike pace
  int currentHealth = 100;
  std::vector<kb::Transform*> patrolWayPoints;  // 2 or more: the guard patrols
  kb::SceneObject* player = nullptr;            // the hero; found by name when empty
  kb::NavAgent* nav = nullptr;                  // found on the guard
  kb::ClipPlayer* ani = nullptr;                // found on the guard
  kb::RigidBody* reg = nullptr;                 // found on the guard; kinematic while standing

  // Working state.
  float calculatingDistance = 0.0f;  // striking distance: 2.5 armed, 1.5 unarmed
  float waitAtTargetTimer = 0.0f;
  int wayPointIndex = 0;
  bool isPatrolling = false;
  bool isStartTracking = false;
  bool isDied = false;
  bool isReached = false;  // stands at striking distance

  const kb::Template* bloodParticle = nullptr;  // spawned on every damaging hit
  const kb::Template* hitSpark = nullptr;       // spawned where his strike lands on the hero
  kb::Component* mPlayerController = nullptr;   // the hero's controller, once found
  int totalHealth = 0;
  const kb::Template* healthBar = nullptr;        // bar shown above the guard after its first hit
  std::vector<kb::SceneObject*> weapons;          // weapon models, shown only when armed
  std::vector<kb::BoxCollider*> weaponColliders;  // live only during strikes
  bool isHealthBarAttached = false;
  kb::SceneObject* minimapMarker = nullptr;       // removed from the map at death
  kb::SceneObject* objectiveIndicator = nullptr;  // faded out 1.2 s after death

  static void describe(kb::TypeBuilder<EnemyAI>& t);

  void onStart() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(const kb::Collision& collision) override;
  // A guard pressed against the hero touches him all along: his strikes are judged at every step
  // of the touch, and land once per strike.
  void onCollisionStay(const kb::Collision& collision) override;

  // A hit by the hero's weapon or missile (from the weapon-hit rule). `isDefend` allows a parry;
  // `isArrow` marks an arrow. Ignored once dead.
  void GotHit(int healthReduce, bool isDefend, bool isArrow) override;
  bool refusesMissiles() const override { return isArrowAndSurrikenAccepted; }
  // Switches every strike collider on or off.
  void WeaponActivated(bool isActivated);
  // Plays one of the five deaths and starts DisableNavigation.
  void showDeathAnimation();

  // The strike pace T drawn at set-up (seconds).
  float strikePace() const { return attackingDelayTime.seconds; }
  // Creates the bar from the `healthBar` template, once; nothing without a template.
  void attachHealthBar();
  // The health bar's fill, and the bar itself, once the bar exists.
  kb::SceneObject* healthBarFill() const { return healthBarFill_; }
  kb::SceneObject* healthBarObject() const { return healthBarObject_; }
  // Health left as a share of totalHealth, 0..1 (0 once dead).
  float healthFraction() const;
  // Alive, tracking the hero (chasing or standing at striking distance), the hero alive, and
  // within the distance at which a chase is given up: the guard the hero is fighting now.
  bool isFightingHero() const;
  // Damaging hits taken so far (parried ones are not counted).
  int hitsTaken() const { return hitsTaken_; }
  bool canBeStruck() const override { return !isDied; }

  // Nearest a standing guard lets the hero come (between their origins, metres): closer, he steps
  // back, so that he never stands inside the hero.
  static constexpr float kPersonalDistance = 0.8f;
  // A chase is given up beyond this many times rangeDistance.
  static constexpr float kGiveUpFactor = 1.5f;

 private:
  void standForOpening();
  void startWalking();
  void startRunning();
  void initialiseAgent();
  void giveUpChase(bool log);
  void patrolStep();
  void trackingStep();
  void faceTowards(const glm::vec3& point);
  float distanceToHero() const;
  bool findHero();
  // One landing per strike: the strike collider that touches the hero strikes him once.
  void strikeContact(const kb::Collision& collision);
  // Steps back, over the navigation mesh, from a hero who has come nearer than kPersonalDistance.
  void keepPersonalDistance(float distance);
  // After a death has cleared the hero's lock: the nearest living guard tracking him takes it.
  void passLockOn();
  void removeFromMinimap();
  void fadeOutObjectiveIndicator();

  kb::Routine HittingToPlayerWithWeapon();
  kb::Routine HittingToPlayerWithoutWeapon();
  kb::Routine strikeLoop(bool armed);
  kb::Routine DisableNavigation();
  kb::Routine showLevelFailed();

  kb::Wait attackingDelayTime{1.0f};
  kb::SceneObject* healthBarFill_ = nullptr;
  kb::SceneObject* healthBarObject_ = nullptr;
  bool caughtSequenceRunning_ = false;
  bool strikeLanded_ = false;  // this strike has struck the hero
  int hitsTaken_ = 0;
  HeroLink hero_;
};
