#pragma once
// HeroCtrl: the controller of the player character. Every physics step it reads the controls
// into request flags, casts the grounded ray, feeds the blend parameters and the footstep pitch,
// and runs exactly one state step for its movement mode (`baseState`). The state steps move
// nothing themselves: they raise and lower animation parameters and read back the current state's
// name, tag and progress; the animation's root motion moves the body (onAnimatorMove).
//
// The class is split by feature: hero_ctrl.cpp (set-up, the step frame, root motion, late step,
// ragdoll step), hero_ctrl_locomotion.cpp (_Base, _Combat and their routines),
// hero_ctrl_weapons.cpp (weapon display, choice, draw and holster, throw and shot),
// hero_ctrl_health.cpp (strikes, death, revival, shield, contacts and triggers),
// hero_ctrl_climb.cpp (climbing), hero_ctrl_wall.cpp (obstacles and wall runs),
// hero_ctrl_swim_fly.cpp (swimming, flying, the body tilt) and hero_ctrl_ragdoll.cpp (the ragdoll,
// foot placement and the combat look-at).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/physics/ray_hit.h"
#include "hero/hero_hit_receiver.h"
#include "hero/hold_or_toggle.h"
#include "state/fall_victim.h"

namespace kb {
class AnimatorController;
class BoxCollider;
class CapsuleCollider;
class Collider;
class RigidBody;
class SceneObject;
class Template;
class Transform;
class TypeRegistry;
struct Collision;
}  // namespace kb
class HeroHudLink;

class HeroCtrl : public kb::Behaviour, public HeroHitReceiver, public FallVictim {
 public:
  enum class BaseState { Base = 0, Climb = 1, Swim = 2, Fly = 3, Combat = 4, PhysX = 5 };
  enum class WeaponState { None = 0, Sword = 1, Bow = 2, Rifle = 3, Pistol = 4 };
  enum class ClimbState { Climb = 0, Top = 1, Corner = 2, Wall = 3, Area = 4, Edge = 5, None = 6 };

  // Weapon models below the hero; `surrikens` is the shuriken projectile template.
  struct Weapons {
    kb::SceneObject* sword_Hand = nullptr;
    kb::SceneObject* sword_Holster = nullptr;
    kb::SceneObject* bow_Hand = nullptr;
    kb::SceneObject* bow_Holster = nullptr;
    kb::SceneObject* bow_Quiver = nullptr;
    kb::SceneObject* bow_Arrow = nullptr;
    kb::SceneObject* rifle_Hand = nullptr;
    kb::SceneObject* rifle_Holster = nullptr;
    kb::SceneObject* pistol_Hand = nullptr;
    kb::SceneObject* pistol_Holster = nullptr;
    const kb::Template* surrikens = nullptr;
  };
  // Animation controllers per mode: `baseC` for Base, Combat and PhysX, the others for their mode.
  struct AnimControllers {
    const kb::AnimatorController* baseC = nullptr;
    const kb::AnimatorController* climb = nullptr;
    const kb::AnimatorController* swim = nullptr;
    const kb::AnimatorController* fly = nullptr;
  };

  HeroCtrl();
  ~HeroCtrl() override;

  // --- settings and state, in declaration order ----------------------------------------------
  int maxArrowContains = 5;  // arrows carried now (a stock, not a cap)
  int maxSurrikenContains = 5;
  int currentHealth = 100;
  int totalHealth = 0;  // copied from currentHealth on first activation
  bool isDied = false;
  int groundLayers = -1;  // layer mask of the grounded ray
  int wallRunLayers = -1;
  bool canRotate = true;  // the hero camera writes it
  float rotSpeed = 90.0f;
  float baseDrag = 0.0f;
  float animSpeed = 1.0f;
  float moveSpeed = 1.15f;  // factor on the root-motion displacement
  bool canJump = true;
  float jumpHeight = 4.0f;  // upward speed of a jump, m/s
  float groundedDistance = 2.0f;
  float setFloatDampTime = 0.15f;
  bool canEvade = true;
  float doubleTapSpeed = 0.3f;
  bool isDoubleTap = false;
  bool is2Fwd = false, is2Back = false, is2Left = false, is2Right = false;
  bool canWallRun = true;
  kb::Transform* ememyForTarget = nullptr;  // the guard locked on to the hero (the guards write it)
  BaseState baseState = BaseState::Base;
  WeaponState weaponState = WeaponState::None;
  Weapons weapons;
  const kb::Template* Arrow = nullptr;
  kb::SceneObject* ArrowPosition = nullptr;
  kb::SceneObject* surrikenHandPosition = nullptr;
  bool grounded = false;
  kb::Animator* a = nullptr;
  kb::Transform* hero = nullptr;
  kb::RigidBody* rb = nullptr;
  kb::CapsuleCollider* col = nullptr;
  std::optional<kb::RayHit> groundHit;
  bool canNextWeapon = true;
  bool canDrawHolster = true;
  bool climbUp = false, climbLong = false, isClimb = false;
  float h = 0.0f, v = 0.0f;  // movement stick, -1..1
  float mX = 0.0f;           // turn input; nothing writes it
  // Request flags, set from the controls every physics step (those without a control stay false).
  bool doJumpDown = false, doAtk1Down = false, doAtk1 = false, doAtk2Down = false, doAtk2 = false;
  bool doFwd = false, doBack = false, doLeft = false, doRight = false;
  bool doNextWeapon = false, doCombat = false, doFly = false, doClimb = false;
  bool doWalk = false, doSprint = false, doSneak = false, doLShift = false;
  bool sprintHeld = false;  // the sprint button is down (read when the player sprints by holding)
  bool doDance1 = false, doDance2 = false, doDance3 = false;
  bool doPullLever = false, doPushButton = false, doThrow = false, changeCamState = false;
  kb::AnimatorStateInfo st;  // layer 0's state as the state step last sampled it
  AnimControllers animCtrl;
  bool canClimb = true;
  int climbLayers = 512;
  float climbSpeed = 0.7f;
  float climbCheckRadius = 0.4f;
  float climbCheckDistance = 3.0f;
  float climbOffsetToWall = 0.2f;
  float heightOffsetToEdge = 2.12f;
  float smoothDistanceSpeed = 2.0f;
  float cornerSideOffset = 0.4f;
  ClimbState climbState = ClimbState::None;
  kb::Transform* curT = nullptr;
  glm::vec3 nextPoint{0.0f};
  glm::quat rot{1, 0, 0, 0};
  float cacheDist = 0.0f;
  bool reset = false;
  bool isTop = false, isOverhang = false;
  bool jumpOffNext = false;
  float cornerReach = 0.4f;
  bool canSwim = true;
  float swimSpeed = 2.5f;
  float diveRotSpeed = 1.0f;
  float waterDrag = 1.4f;
  float offsetToSurf = 1.6f;
  glm::vec3 liftVector{0.0f, 2.0f, 0.0f};
  kb::SceneObject* cam = nullptr;
  float distY = 0.0f;  // top of the water volume the hero is in, 0 outside water
  float curAngle = 0.0f;
  std::vector<kb::Transform*> bones;
  bool canFly = true;
  float flySpeed = 7.5f;
  float flyRotSpeed = 1.0f;
  float flyDrag = 1.4f;
  float groundTime = 0.0f;  // seconds counted towards "CanLand"
  bool canRagdoll = true;
  float startRagTime = 0.4f;
  float endRagForce = 0.1f;
  bool startRagdoll = false;
  bool endRagdoll = false;
  bool useIdleFeetPlacement = true;
  kb::Transform* rootBone = nullptr;
  HeroHudLink* mHUD = nullptr;
  glm::vec3 startingPosition{0.0f};
  std::vector<kb::SceneObject*> swords;
  std::vector<kb::SceneObject*> swordCovers;
  bool isReadyToFight = false;
  bool isWalking = false, isRunning = false;  // tested by the suspension gate; nothing sets them
  bool isIdle = true;
  float vv = 0.0f, hh = 0.0f;
  bool isEnemyLocateHim = false;  // the guards write it
  bool isSurrikenThrow = false;
  kb::Wait jumpDelay{1.2f};
  bool ignoreFirstTimeFlag = false;
  bool isGotHit = false;
  bool isArrowReleased = false;
  const kb::Template* bloodParticle = nullptr;
  const kb::Template* hitSpark = nullptr;  // spawned where his swing lands on a guard
  kb::Wait delayGotHit{2.0f};
  const kb::Template* shieldParticle = nullptr;
  const kb::Template* shieldIndicator = nullptr;
  kb::SceneObject* shield = nullptr;
  bool isPlayerWalked = false;
  int climbZonesInside = 0;  // "Climb" triggers the hero stands in; the button shows while any
  // The hurt the HUD and the camera answer: the count rises at every strike that costs health.
  int hurtCount = 0;
  int lastHurtAmount = 0;
  glm::vec3 lastHurtFrom{0.0f};  // world position of what struck him last
  // The guard a melee strike turned the hero to; he keeps facing him while the swing lasts.
  kb::Transform* meleeTarget = nullptr;
  float meleeAimReach = 3.5f;  // metres, between origins
  float meleeAimCone = 60.0f;  // degrees either side of his facing

  // --- accessors -----------------------------------------------------------------------------
  bool Grounded() const { return grounded; }
  HeroHudLink* getHUD() const { return mHUD; }
  int getTotalHealth() const { return totalHealth; }
  bool isPlayerWalking() const { return isPlayerWalked; }

  // --- engine hooks --------------------------------------------------------------------------
  void onStart() override;  // the set-up, on first activation
  void fixedUpdate() override;
  void onAnimatorMove() override;
  void lateUpdate() override;
  void onAnimatorIK(int layer) override;
  void onCollisionEnter(const kb::Collision& collision) override;
  // A guard pressed against the hero touches him all along: each of his swings is judged at every
  // step of the touch.
  void onCollisionStay(const kb::Collision& collision) override;
  void onTriggerEnter(kb::Collider& other) override;
  void onTriggerExit(kb::Collider& other) override;

  // --- state steps ---------------------------------------------------------------------------
  void _Base();
  void _Combat();
  void _Climb();
  void _Swim();
  void _Fly();
  void _PhysX();

  // --- ground routines -----------------------------------------------------------------------
  kb::Routine DoubleTap(float tapSpeed, float coolDown);
  kb::Routine DoubleForward(float dTapSpeed, float coolDown);
  kb::Routine DoubleBack(float dTapSpeed, float coolDown);
  kb::Routine DoubleLeft(float dTapSpeed, float coolDown);
  kb::Routine DoubleRight(float dTapSpeed, float coolDown);
  kb::Routine NavControllerInJump();

  // --- weapons -------------------------------------------------------------------------------
  void SetWeaponStatus();
  void NextWeapon();
  // Swaps two weapon models (the renderers on the objects `on` and `off`) after `sec` seconds.
  kb::Routine DrawHolster(float sec, kb::SceneObject* on, kb::SceneObject* off);
  kb::Routine JustHolster();
  kb::Routine showNextWeapon(float delay);
  kb::Routine showSurrikenThrow();
  kb::Routine HideArrow();

  // --- melee (hero_ctrl_melee.cpp) -----------------------------------------------------------
  // The soft aim: the nearest living guard within `meleeAimReach` and `meleeAimCone` of his facing
  // becomes `meleeTarget` (none: the strike goes where he faces).
  void aimStrike();
  // Which of `candidates` (guard positions) a strike from `from` facing `facing` turns to: the
  // nearest within `reach` (horizontal) and `coneDegrees`; -1 for none.
  static int softAimPick(const glm::vec3& from, const glm::vec3& facing, const std::vector<glm::vec3>& candidates,
                         float reach, float coneDegrees);

  // --- health --------------------------------------------------------------------------------
  void GotHit(int hittingAmount) override;
  // A fall below the level's floor: death as by a strike (no shield saves him), the level fails.
  void fellBelowFloor() override;
  void struckFrom(const glm::vec3& position) override { lastHurtFrom = position; }
  void Died();
  kb::Routine DeActiveActions();
  void ResetPlayerAllStates();
  kb::Routine offAliveStatus();
  void showShieldOnPlayer();
  kb::Routine showShieldEffectOnPlayer();

  // --- advanced movement ----------------------------------------------------------------------
  void CheckClimb();
  void DiveRotation(float speed);
  void WallGround();
  void WallRun();
  void StartRagdoll();
  void EndRagdoll(int s);
  void MainRotationRagDoll(float f);

  // --- rules shared by the steps, free of engine state (tests use them) ------------------------
  // The landing counter: returns the new value of "CanLand" and advances `groundTime`.
  static bool landingCounter(bool isGrounded, bool canLand, float& groundTime, float dt);
  // Footstep pitch for the stick deflection.
  static float footstepPitch(float h, float v) { return (std::abs(v) + std::abs(h)) / 1.8f; }
  // The get-up variant of a ragdoll at rest: the angle, in degrees, between (forward - up) and
  // forward; a zero-length difference gives 0.
  static float restAngle(const glm::vec3& rootForward, const glm::vec3& heroUp);

  static void registerType(kb::TypeRegistry& registry);

 private:
  bool suspended();
  void readControls();
  // Melee bookkeeping after the state step: a new swing forgets the guards the last one struck,
  // and the soft aim turns the hero to his target while the swing lasts.
  void meleeStep();
  void meleeContact(const kb::Collision& collision);
  std::vector<const kb::SceneObject*> struckThisSwing_;
  const void* swingState_ = nullptr;
  float swingTime_ = 0.0f;
  double aimHeldUntil_ = 0.0;
  void runStateStep();
  // Pieces of the ground steps.
  void jumpStep(bool combatForm);
  void horizontalStop();
  void turnStep(bool isGrounded);
  void gaitToggle(bool byTag);
  // The player's choice for sprinting: a press toggles it (as ever), or it lasts while held.
  HoldOrToggle sprintMode_{"sprint_mode"};
  void landingStep(bool isGrounded);
  void clearGait();
  void evadeWatcher();
  void baseBookkeeping();
  void combatBookkeeping();
  // Returns false when the step must end after the selection entry.
  bool weaponSelection();
  // The models of a weapon in hand and on the body, and its animation parameter; none for None.
  struct WeaponModels {
    kb::SceneObject *hand, *holster;
    const char* param;
  };
  std::optional<WeaponModels> modelsOf(WeaponState w) const;
  kb::Routine directionRoutine(bool HeroCtrl::*tapFlag, bool HeroCtrl::*runningFlag, const char* param, float dTapSpeed,
                               float coolDown);
  // Weapon display helpers: a missing model is skipped.
  static void showModel(kb::SceneObject* model, bool visible);
  void showSwordInHand(bool visible);
  void showScabbard(bool visible);
  void setArrowMarker(bool active);
  void setSwordBlade(bool on);
  bool holsterMissing(WeaponState w) const;
  // A bow without arrows is passed over by the choice, like a weapon the hero does not carry.
  bool outOfAmmunition(WeaponState w) const;
  void applyDisplaySet(WeaponState w);
  // Requests to the sound manager, when there is one.
  static void playSound(int slot);
  static void playVoice(int slot);
  static void playExtra(int command, float pitch);
  void setBool(const char* name, bool value);
  void swapController(const kb::AnimatorController* c);

  // Climbing (hero_ctrl_climb.cpp).
 public:
  // What a climb probe makes of the object it hit, by the object's name: the contact kind and
  // whether the flags `isTop` / `isOverhang` are raised (they are never lowered here).
  struct ClimbContact {
    ClimbState state = ClimbState::None;
    bool top = false;
    bool overhang = false;
  };
  static ClimbContact climbContact(std::string_view objectName, bool upward, bool isGrounded);
  // The hero faces a climbable side when the object's right axis lies less than 60 degrees from his.
  static bool facesClimbable(const glm::vec3& heroRight, const glm::vec3& objectRight);
  // Angle between two directions in degrees, exact down to the float resolution of the inputs
  // (a corner turn ends only once it reads 0.01 degrees or less).
  static float angleBetween(const glm::vec3& a, const glm::vec3& b);
  // Two distances that read the same with two decimals ("0.20" and "0.20") need no correction.
  static bool sameToTwoDecimals(float a, float b);
  // Distance keeping: how far (>= 0) one step of `dt` moves the hero towards `desiredDist`; 0 when
  // the two agree to two decimals. The caller picks the direction by the sign of dist - desired.
  static float matchStep(float dist, float desiredDist, float climbSpeed, float smoothDistanceSpeed, float dt);
  // The ends of an edge by the hero's local x along it: "HangL" / "HangR" from 0.44 out, and the
  // hero lets go at 0.5 or more.
  struct EdgeEnd {
    bool hangL = false, hangR = false, letGo = false;
  };
  static EdgeEnd edgeEnd(float localX);
  // Shimmy speed (m/s) at `phase` (0..1) of the hand-over-hand cycle: fast in the leading half.
  static float shimmySpeed(float phase, bool towardsRight);
  // The climb-to animation parameter for a grab up or down, long or short.
  static const char* climbToParameter(bool up, bool longClimb);

 private:
  void ClimbTo();
  void EdgeClimb();
  void CornerLerp(float speed);
  void PullUp();
  void WallClimb();
  void MatchP(float dist, float desiredDist, glm::vec3 positive, glm::vec3 negative);
  void ExitClimb();
  // Re-enters the climbing mode after a probe from the ended climb found a new contact.
  void enterClimbMode();

  // Wall moves (hero_ctrl_wall.cpp).
 public:
  // The obstacle ahead as the ground step classes it from its two forward rays (1.0 and 1.4 up).
  struct ObstacleFlags {
    bool wallLow, wallHigh;
  };
  static ObstacleFlags obstacleClass(bool lowHit, bool highHit);
  // The wall a wall run takes when several rays hit: left, then right, then the one ahead.
  enum class WallRunSide { None, Left, Right, Up };
  static WallRunSide wallRunSide(bool leftHit, bool rightHit, bool frontHit);

 private:
  // Lets a wall run start, ends it 0.75 × sec later and blocks the next for `sec` seconds.
  kb::Routine WallRunCoolDown(float sec);
  bool wallRay(const glm::vec3& origin, const glm::vec3& direction, float length);

  // Swimming and flying (hero_ctrl_swim_fly.cpp).
 public:
  // Buoyancy: eases the velocity towards `liftVec` below the floating depth, towards -`liftVec`
  // at it and above. Frame time is the physics step.
  void Floating(float distToSurf, glm::vec3 liftVec);
  // The velocity buoyancy eases towards: up when deeper than `offsetToSurf`, down otherwise.
  static glm::vec3 floatingTarget(float distToSurf, float offsetToSurf, const glm::vec3& liftVec);
  // The body tilt, degrees, for the angle between the view and the hero's up axis (90 level,
  // towards 180 looking down): the angle less 90 below 150, else 140; none on the ground.
  static float diveTarget(float viewToUpDegrees, bool isGrounded);

 private:
  // The camera's forward axis: `cam`, else the hero camera's, else the main camera's.
  glm::vec3 viewForward();
  void turnByStick();
  // The flight control: "Fly" went down and the setting `flight_control` is on; once per frame.
  bool flyRequested();
  std::int64_t lastFlyFrame = -1;
  // The root bone's pose before and after the last tilt: a frame in which the animator wrote no
  // new pose (a culled character) is tilted from that pose again instead of adding up.
  bool tiltApplied = false;
  glm::quat untiltedPose{1, 0, 0, 0}, tiltedPose{1, 0, 0, 0};

  // Ragdoll and inverse kinematics (hero_ctrl_ragdoll.cpp).
  // The bone bodies below the hero: physical ones (non-kinematic, solid, launched with `launch`)
  // or inert ones that follow the animation (kinematic triggers).
  void setBonesPhysical(bool physical, const glm::vec3& launch);

 public:
  // The inverse-kinematics steps of layers 1 and 2, run from onAnimatorIK.
  void FeetPlacementIK();
  void AimLookIK();
};
