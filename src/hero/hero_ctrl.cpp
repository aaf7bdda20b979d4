// HeroCtrl: set-up, the physics-step frame, the root-motion hook, the late step, the ragdoll step,
// the small helpers every feature file shares, and the field declarations.
#include "hero/hero_ctrl.h"

#include <cmath>

#include "audio/sound_manager.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton.h"
#include "engine/core/log.h"
#include "engine/core/portable_math.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "hero/hero_camera.h"
#include "hero/hero_hud_link.h"
#include "hero/nested_field.h"
#include "state/game_constants.h"

// Drives the hero from the physics step: fixedUpdate reads the controls, casts a ray for the
// ground, feeds the animator, runs the step of the current baseState and then the melee step. What
// the animator moves reaches the body separately through onAnimatorMove, and lateUpdate does the
// dive and flight turns and the camera switch. These entry points share the control flags,
// grounded and baseState, so a flag read in one physics step may be used later in the frame.
// onStart has to run first, because it finds the components, bones and HUD the rest relies on.
HeroCtrl::HeroCtrl() = default;
HeroCtrl::~HeroCtrl() = default;

// --- helpers -----------------------------------------------------------------------------------

void HeroCtrl::playSound(int slot) {
  // With no sound manager the request is dropped silently, so callers need no check of their own;
  // the two helpers below keep the same rule.
  if (SoundManager* s = SoundManager::Instance()) s->PlaySound(slot);
}
void HeroCtrl::playVoice(int slot) {
  if (SoundManager* s = SoundManager::Instance()) s->PlayVoiceOverSound(slot);
}
void HeroCtrl::playExtra(int command, float pitch) {
  if (SoundManager* s = SoundManager::Instance()) s->PlayExtraSound(command, pitch);
}

void HeroCtrl::setBool(const char* name, bool value) {
  // A hero without an animator ignores the call, so mode code may set flags unconditionally.
  if (a) a->setBool(name, value);
}

void HeroCtrl::swapController(const kb::AnimatorController* c) {
  // A null controller is ignored too: an unset animCtrl slot leaves the current controller running
  // instead of clearing it.
  if (a && c) a->setController(c);
}

bool HeroCtrl::landingCounter(bool isGrounded, bool canLand, float& time, float dt) {
  // One timer serves both directions and is carried between calls through the reference. On the
  // ground, a true canLand resets it, while a false one must first let it reach 0.4 s.
  if (isGrounded) {
    if (canLand) {
      time = 0.0f;
      return true;
    }
    time += dt;
    return time >= 0.4f;
  }
  // In the air the timer runs only until it passes 0.3 s, and the answer turns true from 0.2 s.
  // With dt 0.15 and time 0.1, the first call gives 0.25 and true, the second 0.40 and true, and
  // the third leaves the timer alone and hands canLand back.
  if (time <= 0.3f) {
    time += dt;
    return time >= 0.2f;
  }
  return canLand;
}

float HeroCtrl::restAngle(const glm::vec3& rootForward, const glm::vec3& heroUp) {
  // For unit vectors an angle t between forward and up comes out as 90 - t/2 degrees: forward
  // straight down gives 0, level gives 45, and nearly straight up approaches 90.
  glm::vec3 d = rootForward - heroUp;
  float dl = glm::length(d), fl = glm::length(rootForward);
  // A zero-length vector has no direction and would divide by zero below, so it reads as 0
  // degrees.
  if (dl < 1e-6f || fl < 1e-6f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos has no result; the clamp keeps it in
  // range.
  float c = glm::clamp(glm::dot(d, rootForward) / (dl * fl), -1.0f, 1.0f);
  return glm::degrees(kb::pmath::acos(c));
}

// --- set-up ------------------------------------------------------------------------------------

void HeroCtrl::onStart() {
  kb::SceneObject& self = object();
  a = self.getComponent<kb::Animator>();
  col = self.getComponent<kb::CapsuleCollider>();
  rb = self.getComponent<kb::RigidBody>();
  hero = &self.transform();
  startingPosition = hero->localPosition();
  // Full health is whatever he starts with, so a totalHealth given through the registered field is
  // replaced here.
  totalHealth = currentHealth;
  if (a) a->setSpeed(animSpeed);
  // Templates cannot name bones the skeleton builds at run time: take its root bone then.
  if (!rootBone)
    if (auto* skeleton = self.getComponent<kb::Skeleton>()) rootBone = skeleton->rootBone();
  if (!rootBone)
    kb::Log::write("Root Bone not assigned! -  Please assign your character's root bone to the Root Bone field");
  // Layer indices start at 0, so layer 1 exists only when there are at least two.
  if (a && a->layerCount() >= 2) a->setLayerWeight(1, 1.0f);
  if (rb) {
    rb->setMass(3.0f);
    // Contacts must not topple the capsule; his facing is set by code and root motion instead.
    rb->setFreezeRotation(true);
  }
  // Layer 8 is the ragdoll bones' layer, the one HeroCamera::blocksView also lets through.
  if (kb::PhysicsWorld::of(world())) kb::Physics::ignoreLayerCollision(8, 9, true);
  cacheDist = climbCheckDistance;

  // Every active transform of the hierarchy: bodies below go kinematic, colliders below become
  // triggers, until the ragdoll takes them over.
  bones.clear();
  // An explicit stack walks the tree depth first, with each parent ahead of its children.
  std::vector<kb::Transform*> pending{hero};
  while (!pending.empty()) {
    kb::Transform* t = pending.back();
    pending.pop_back();
    // Skipping an inactive object also skips everything below it, so its bodies and colliders keep
    // their settings and never enter bones.
    if (!t->object().activeInHierarchy()) continue;
    bones.push_back(t);
    // Pushed in reverse so that the first child is popped first and the list follows hierarchy
    // order.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) pending.push_back(*it);
  }
  for (kb::Transform* t : bones) {
    // The list starts with the hero himself, so his own body and capsule have to be spared here,
    // or he could neither move by physics nor stand on anything.
    for (kb::RigidBody* body : t->object().getComponents<kb::RigidBody>())
      if (body != rb) body->setKinematic(true);
    for (kb::Collider* c : t->object().getComponents<kb::Collider>())
      if (c != col) c->setTrigger(true);
  }

  // Assigned unconditionally, so a value given through the liftVector field does not outlast
  // set-up.
  liftVector = glm::vec3(0.0f, 2.0f, 0.0f);
  // Without a scene reference the HUD is the one on the object tagged "HUD".
  if (!mHUD)
    if (kb::SceneObject* hud = world().findWithTag("HUD")) mHUD = hud->getComponent<HeroHudLink>();
  // Still null when no object carries the tag or that object has no HeroHudLink.
  if (mHUD) mHUD->mapFollow(*hero);
  setSwordBlade(false);
  if (weapons.sword_Hand)
    if (auto* box = weapons.sword_Hand->getComponent<kb::BoxCollider>()) box->setEnabled(false);
  SetWeaponStatus();
}

// --- physics step ------------------------------------------------------------------------------

bool HeroCtrl::suspended() {
  // Leaving GamePlay does not suspend him while isWalking or isRunning is set; the steps go on
  // until both are false.
  if (GameConstants::currentGameState == GameState::GamePlay || isWalking || isRunning) return false;
  isWalking = false;
  isRunning = false;
  // Asking has a side effect: both fixedUpdate and lateUpdate send this command on each call that
  // finds him suspended.
  playExtra(0, 1.0f);
  return true;
}

void HeroCtrl::readControls() {
  kb::Input* in = world().service<kb::Input>();
  // Without an input service the controls keep their previous values rather than reading as
  // released.
  if (!in) return;
  // Until the level's opening hands play over, no key, pad or finger reaches the hero: every
  // request reads as released, so his steps idle where he stands.
  if (GameConstants::isLevelOpening) {
    // A zero stick also matters to the camera: HeroCamera::IdleOrbit takes h and v both at exactly
    // 0 as standing still.
    h = v = 0.0f;
    doJumpDown = doAtk1Down = doAtk1 = doAtk2Down = doAtk2 = false;
    doCombat = doClimb = doWalk = doSprint = doThrow = doFly = changeCamState = false;
    sprintHeld = false;
    return;
  }
  h = in->getAxis("Horizontal");
  v = in->getAxis("Vertical");
  // Keys reach the controls through the bindings only, so a player's rebinding holds and no key
  // serves two actions (1, 2 and 3 are the camera's).
  doJumpDown = in->getButtonDown("Jump");
  // The Down flags report the press itself, while doAtk1, doAtk2 and sprintHeld stay true as long
  // as the button is held.
  doAtk1Down = in->getButtonDown("Punch");
  doAtk1 = in->getButton("Punch");
  doAtk2Down = in->getButtonDown("Kick");
  doAtk2 = in->getButton("Kick");
  doCombat = in->getButtonDown("SelectWeapon");
  doClimb = in->getButtonDown("Climb");
  doWalk = in->getButtonDown("PlayerWalk");
  doSprint = in->getButtonDown("Sprint");
  sprintHeld = in->getButton("Sprint");
  doThrow = in->getButtonDown("Throw");
  doFly = flyRequested();
  // Acted on in lateUpdate, not in the physics step, and cleared there.
  changeCamState = in->getButtonDown("CamControl");
}

void HeroCtrl::fixedUpdate() {
  if (suspended()) return;
  // Read before the animator check, so the flags stay current even for a hero without an animator.
  readControls();
  if (!a) return;

  const float dt = world().deltaTime();
  const glm::vec3 up = hero->up();
  // The ray starts at the height of the capsule's centre, so groundedDistance has to cover that
  // height first. With a centre at 1.0 and a distance of 1.2 it reaches 0.2 below the hero's
  // position.
  const glm::vec3 origin = hero->position() + up * (col ? col->center().y : 0.0f);
  // With no physics world there is no hit, and he counts as airborne.
  groundHit =
      kb::PhysicsWorld::of(world()) ? kb::Physics::raycast(origin, -up, groundedDistance, groundLayers) : std::nullopt;
  grounded = groundHit.has_value();

  // The stick axes are damped with a hundred times the real step, 2.0 for a step of 0.02 s, while
  // MouseX gets the real step and ten times the damp time, so it settles far more slowly.
  a->setFloat("AxisY", v, setFloatDampTime, dt * 100.0f);
  a->setFloat("MouseX", mX, setFloatDampTime * 10.0f, dt);
  a->setFloat("AxisX", h, setFloatDampTime, dt * 100.0f);
  playExtra(3, footstepPitch(h, v));
  a->setBool("Grounded", grounded);
  // This must follow the ground check, since the mode steps read grounded. The melee step comes
  // last and runs in every mode, seeing any change of baseState made just before it.
  runStateStep();
  meleeStep();
}

void HeroCtrl::runStateStep() {
  // The mode is chosen once per step, so a handler that changes baseState hands over to the new
  // mode at the next step.
  switch (baseState) {
    case BaseState::Base:
      _Base();
      break;
    case BaseState::Climb:
      _Climb();
      break;
    case BaseState::Swim:
      _Swim();
      break;
    case BaseState::Fly:
      _Fly();
      break;
    case BaseState::Combat:
      _Combat();
      break;
    case BaseState::PhysX:
      _PhysX();
      break;
  }
}

// --- root motion and the late step ---------------------------------------------------------------

void HeroCtrl::onAnimatorMove() {
  if (!a) return;
  // Taken in every mode, so that the animator never moves the body on its own; only the ground
  // modes apply it, the others move the body themselves.
  const glm::vec3 delta = a->deltaPosition() * moveSpeed;
  // moveSpeed scales the travel only; the turn is applied as animated.
  const glm::quat turn = a->deltaRotation();
  if (baseState != BaseState::Base && baseState != BaseState::Combat) return;
  // Outside play the steps are suspended but the animator keeps the last stick it was given: its
  // walk would carry the frozen (kinematic) body through walls and off the ground.
  if (GameConstants::currentGameState != GameState::GamePlay) return;
  // A physics body is moved through the body itself, so that the two do not disagree about where
  // he is.
  if (rb)
    rb->setPosition(rb->position() + delta);
  else
    transform().setPosition(transform().position() + delta);
  // Multiplied on the right, the turn acts about the hero's own axes, whatever way he faces.
  transform().setRotation(transform().rotation() * turn);
}

void HeroCtrl::lateUpdate() {
  if (suspended()) return;
  // Swimming and flying return early, so the camera switch below is not acted on in those modes.
  if (canSwim && baseState == BaseState::Swim) {
    DiveRotation(diveRotSpeed);
    return;
  }
  if (canFly && baseState == BaseState::Fly) {
    DiveRotation(flyRotSpeed);
    return;
  }
  if (changeCamState) {
    // Cleared before use because several frames can pass between two physics steps; left set, it
    // would flip the view again on each of them.
    changeCamState = false;
    if (HeroCamera* camera = getComponent<HeroCamera>()) {
      // Orbit has no counterpart to switch to, so a request made in that mode is dropped.
      if (camera->camState == HeroCamera::CameraState::FirstPerson)
        camera->ChangeGameControls(HeroCamera::CameraState::ThirdPerson);
      else if (camera->camState == HeroCamera::CameraState::ThirdPerson)
        camera->ChangeGameControls(HeroCamera::CameraState::FirstPerson);
    }
  }
}

// --- ragdoll step ------------------------------------------------------------------------------

void HeroCtrl::_PhysX() {
  if (endRagdoll) EndRagdoll(1);
  if (!rootBone) return;
  // Read before the hero moves: the bone hangs below him and would be carried along, so its world
  // position is put back afterwards.
  const glm::vec3 p = rootBone->position();
  // From a step of 0.01 s upwards the factor is 1 and the hero lands exactly on the bone; a step
  // of 0.005 s covers half the gap.
  const float f = glm::clamp(world().deltaTime() * 100.0f, 0.0f, 1.0f);
  hero->setPosition(glm::mix(hero->position(), p, f));
  rootBone->setPosition(p);

  kb::RigidBody* rootBody = rootBone->object().getComponent<kb::RigidBody>();
  // A root bone without a body counts as being at rest.
  const float speed = rootBody ? glm::length(rootBody->velocity()) : 0.0f;
  // endRagForce is compared with a speed. grounded comes from the ray cast earlier in this step,
  // before the hero was moved onto the bone.
  if (speed > endRagForce || !grounded) {
    // The climb button cuts the fall short, even in the air or at speed.
    if (doClimb) {
      MainRotationRagDoll(-2.0f);
      EndRagdoll(1);
    }
    return;
  }
  // By the 90 - t/2 rule of restAngle, under 40 means the bone's forward is more than 100 degrees
  // from the hero's up, so it points over 10 degrees below level.
  if (restAngle(rootBone->forward(), hero->up()) < 40.0f) {
    if (rootBody) rootBody->setVelocity(glm::vec3(0.0f));
    if (a) a->setInteger("RandomM", 1);
    MainRotationRagDoll(-2.0f);
    EndRagdoll(1);
  } else {
    // RandomM, the rotation argument and the EndRagdoll argument form a set for each resting side:
    // 1, -2 and 1 above, 0, 2 and 0 here. Change them together.
    if (a) a->setInteger("RandomM", 0);
    MainRotationRagDoll(2.0f);
    EndRagdoll(0);
  }
}

// --- declaration -------------------------------------------------------------------------------

void HeroCtrl::registerType(kb::TypeRegistry& registry) {
  // The lists carry names without values, so their order has to follow the order of the
  // enumerators.
  registry.addEnum<BaseState>("HeroCtrl.BaseState", {"Base", "Climb", "Swim", "Fly", "Combat", "PhysX"});
  registry.addEnum<WeaponState>("HeroCtrl.WeaponState", {"None", "Sword", "Bow", "Rifle", "Pistol"});
  registry.addEnum<ClimbState>("HeroCtrl.ClimbState", {"Climb", "Top", "Corner", "Wall", "Area", "Edge", "None"});
  kb::TypeInfo& info = registry.add<HeroCtrl>("HeroCtrl");
  kb::TypeBuilder<HeroCtrl> t(info);
  using H = HeroCtrl;
  // The string is the key a field is found by, separate from the member's name; renaming a member
  // must leave the string as it is.
  t.field("maxArrowContains", &H::maxArrowContains)
      .field("maxSurrikenContains", &H::maxSurrikenContains)
      .field("currentHealth", &H::currentHealth)
      .field("totalHealth", &H::totalHealth)
      .field("isDied", &H::isDied)
      .field("groundLayers", &H::groundLayers)
      .field("wallRunLayers", &H::wallRunLayers)
      .field("canRotate", &H::canRotate)
      .field("rotSpeed", &H::rotSpeed)
      .field("baseDrag", &H::baseDrag)
      .field("animSpeed", &H::animSpeed)
      .field("moveSpeed", &H::moveSpeed)
      .field("canJump", &H::canJump)
      .field("jumpHeight", &H::jumpHeight)
      .field("groundedDistance", &H::groundedDistance)
      .field("setFloatDampTime", &H::setFloatDampTime)
      .field("canEvade", &H::canEvade)
      .field("doubleTapSpeed", &H::doubleTapSpeed)
      .field("canWallRun", &H::canWallRun)
      .field("ememyForTarget", &H::ememyForTarget)
      .field("baseState", &H::baseState)
      .field("weaponState", &H::weaponState);
  const std::pair<const char*, kb::SceneObject * Weapons::*> models[] = {
      {"sword_Hand", &Weapons::sword_Hand},   {"sword_Holster", &Weapons::sword_Holster},
      {"bow_Hand", &Weapons::bow_Hand},       {"bow_Holster", &Weapons::bow_Holster},
      {"bow_Quiver", &Weapons::bow_Quiver},   {"bow_Arrow", &Weapons::bow_Arrow},
      {"rifle_Hand", &Weapons::rifle_Hand},   {"rifle_Holster", &Weapons::rifle_Holster},
      {"pistol_Hand", &Weapons::pistol_Hand}, {"pistol_Holster", &Weapons::pistol_Holster}};
  // Each model gets a dotted key such as "weapons.sword_Hand", so a new slot needs only a row in
  // the table.
  for (const auto& [name, member] : models)
    declareNestedField(info, std::string("weapons.") + name, &H::weapons, member);
  declareNestedField(info, "weapons.surrikens", &H::weapons, &Weapons::surrikens);
  t.field("Arrow", &H::Arrow)
      .field("ArrowPosition", &H::ArrowPosition)
      .field("surrikenHandPosition", &H::surrikenHandPosition)
      .field("grounded", &H::grounded)
      .field("canNextWeapon", &H::canNextWeapon)
      .field("canDrawHolster", &H::canDrawHolster)
      .field("h", &H::h)
      .field("v", &H::v);
  declareNestedField(info, "animCtrl.baseC", &H::animCtrl, &AnimControllers::baseC);
  declareNestedField(info, "animCtrl.climb", &H::animCtrl, &AnimControllers::climb);
  declareNestedField(info, "animCtrl.swim", &H::animCtrl, &AnimControllers::swim);
  declareNestedField(info, "animCtrl.fly", &H::animCtrl, &AnimControllers::fly);
  // rootBone and mHUD may stay unset in the data: onStart then tries the skeleton's root bone and
  // the object tagged "HUD".
  t.field("canClimb", &H::canClimb)
      .field("climbLayers", &H::climbLayers)
      .field("climbSpeed", &H::climbSpeed)
      .field("climbCheckRadius", &H::climbCheckRadius)
      .field("climbCheckDistance", &H::climbCheckDistance)
      .field("climbOffsetToWall", &H::climbOffsetToWall)
      .field("heightOffsetToEdge", &H::heightOffsetToEdge)
      .field("smoothDistanceSpeed", &H::smoothDistanceSpeed)
      .field("cornerSideOffset", &H::cornerSideOffset)
      .field("climbState", &H::climbState)
      .field("canSwim", &H::canSwim)
      .field("swimSpeed", &H::swimSpeed)
      .field("diveRotSpeed", &H::diveRotSpeed)
      .field("waterDrag", &H::waterDrag)
      .field("offsetToSurf", &H::offsetToSurf)
      .field("liftVector", &H::liftVector)
      .field("cam", &H::cam)
      .field("canFly", &H::canFly)
      .field("flySpeed", &H::flySpeed)
      .field("flyRotSpeed", &H::flyRotSpeed)
      .field("flyDrag", &H::flyDrag)
      .field("canRagdoll", &H::canRagdoll)
      .field("startRagTime", &H::startRagTime)
      .field("endRagForce", &H::endRagForce)
      .field("startRagdoll", &H::startRagdoll)
      .field("endRagdoll", &H::endRagdoll)
      .field("useIdleFeetPlacement", &H::useIdleFeetPlacement)
      .field("rootBone", &H::rootBone)
      .field("mHUD", &H::mHUD)
      .field("swords", &H::swords)
      .field("swordCovers", &H::swordCovers)
      .field("isEnemyLocateHim", &H::isEnemyLocateHim)
      .field("isSurrikenThrow", &H::isSurrikenThrow)
      .field("isGotHit", &H::isGotHit)
      .field("isArrowReleased", &H::isArrowReleased)
      .field("bloodParticle", &H::bloodParticle)
      .field("hitSpark", &H::hitSpark)
      .field("shieldParticle", &H::shieldParticle)
      .field("shieldIndicator", &H::shieldIndicator);
}
