// HeroCtrl: the two ground modes, `_Base` (bare-handed or weapon stowed) and `_Combat` (weapon
// drawn), with the pieces they share and the evade and jump routines. "Current state" is always
// `st`, layer 0's state as the step sampled it; frame time is the physics step.
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"
#include "hero/hero_ctrl.h"
#include "hero/hero_hud_link.h"

// --- shared pieces -------------------------------------------------------------------------------

void HeroCtrl::clearGait() {
  // Strikes call this before gaitToggle() runs in the same step, so a gait key pressed together
  // with the strike still takes effect.
  setBool("Walking", false);
  setBool("Sprinting", false);
  setBool("Sneaking", false);
}

// Raises the jump flag unless a jump or landing is already playing. The combat form ignores
// canJump and also gives the push from a ledge jump, where the base form only sets the flag.
void HeroCtrl::jumpStep(bool combatForm) {
  if (!doJumpDown || st.isTag("Jump") || st.isTag("Land")) return;
  if (!combatForm && !canJump) return;
  startRoutine(NavControllerInJump());
  setBool("Jump", true);
  playSound(10);
  // jumpHeight is used as a speed along his up axis. The velocity is replaced, not added to.
  if ((combatForm || !st.isTag("LedgeJump")) && rb) rb->setVelocity(hero->up() * jumpHeight);
}

void HeroCtrl::horizontalStop() {
  if (!rb || rb->isKinematic()) return;
  // Vertical speed must survive because jumpStep() has just set it: (3, 5, 2) becomes (0, 5, 0).
  rb->setVelocity(glm::vec3(0.0f, rb->velocity().y, 0.0f));
}

void HeroCtrl::turnStep(bool isGrounded) {
  // Left shift blocks turning on the ground only; in the air canRotate alone decides.
  const bool allowed = isGrounded ? (canRotate && !doLShift) : canRotate;
  if (!allowed) return;
  // Input 1 with rotSpeed 180 and a step of 0.02 s turns him 1 * 180 * 0.5 * 0.02 = 1.8 degrees.
  const float degrees = mX * rotSpeed * 0.5f * world().deltaTime();
  if (degrees != 0.0f) hero->rotate(glm::vec3(0.0f, 1.0f, 0.0f), degrees, kb::Space::Self);
}

// At most one gait request is served per step, in the order walk, sprint, sneak. A press is judged
// by the state playing in st, not by the flag, so pressing again before the gait's state has
// arrived keeps the flag up instead of lowering it. _Base() matches states by full name, _Combat()
// by tag.
void HeroCtrl::gaitToggle(bool byTag) {
  auto plays = [&](const char* name, const char* tag) { return byTag ? st.isTag(tag) : st.isName(name); };
  if (doWalk) {
    if (plays("WalkTree.TreeW", "WalkTree")) {
      setBool("Walking", false);
    } else {
      setBool("Walking", true);
      setBool("Sneaking", false);
      setBool("Sprinting", false);
    }
  } else if (doSprint && sprintMode_.toggles()) {
    if (plays("SprintTree.TreeS", "SprintTree")) {
      setBool("Sprinting", false);
    } else {
      setBool("Sprinting", true);
      setBool("Walking", false);
      setBool("Sneaking", false);
    }
  } else if (doSneak) {
    if (plays("SneakTree.TreeSn", "SneakTree")) {
      setBool("Sneaking", false);
    } else {
      setBool("Sneaking", true);
      setBool("Walking", false);
      setBool("Sprinting", false);
    }
  } else if (!sprintMode_.toggles() && sprintHeld != a->getBool("Sprinting")) {
    // Sprinting by holding: it starts with the press and ends with the release.
    setBool("Sprinting", sprintHeld);
    if (sprintHeld) {
      setBool("Walking", false);
      setBool("Sneaking", false);
    }
  }
}

void HeroCtrl::landingStep(bool isGrounded) {
  // The previous CanLand value is fed back in, so the result builds on the step before; both modes
  // therefore call this on the ground and in the air.
  const bool canLand = landingCounter(isGrounded, a->getBool("CanLand"), groundTime, world().deltaTime());
  a->setBool("CanLand", canLand);
}

void HeroCtrl::evadeWatcher() {
  // isDoubleTap stays up for the whole life of a DoubleTap() routine, which keeps a second one
  // from being started each step.
  if (canEvade && !isDoubleTap) startRoutine(DoubleTap(doubleTapSpeed, 1.0f));
}

// --- _Base ---------------------------------------------------------------------------------------

bool HeroCtrl::weaponSelection() {
  // The advance has to come first, since everything below reads weaponState. Without models for
  // the new state there is nothing to draw, and false tells _Base() to stop.
  NextWeapon();
  setSwordBlade(false);
  const std::optional<WeaponModels> draw = modelsOf(weaponState);
  if (!draw) {
    if (mHUD) mHUD->weaponSelected();
    playSound(14);
    return false;
  }
  // Seconds until the weapon is in hand.
  const float sec = weaponState == WeaponState::Pistol ? 0.2f : 0.3f;
  // Hand first, then holster, means draw; _Combat() passes the two the other way round to stow.
  startRoutine(DrawHolster(sec, draw->hand, draw->holster));
  setBool(draw->param, true);
  if (weaponState == WeaponState::Sword) showScabbard(true);
  // The mode changes here, but the running _Base() step still goes on to its end.
  baseState = BaseState::Combat;
  if (weaponState == WeaponState::Sword) setSwordBlade(true);
  if (mHUD) mHUD->weaponSelected();
  playSound(14);
  return true;
}

void HeroCtrl::_Base() {
  if (!a) return;
  // 1. Selection chain: the first entry whose condition holds.
  if (doCombat && canDrawHolster) {
    // A return inside this chain leaves the whole step, not just the chain: no new state is
    // sampled, and ground work and bookkeeping are skipped. The fly and climb entries do the same
    // when they are not allowed.
    if (!weaponSelection()) return;
  } else if (doDance1 || doDance2 || doDance3) {
    setBool("Dance", true);
    // With several dance keys down the lowest number wins.
    a->setInteger("RandomM", doDance1 ? 1 : doDance2 ? 2 : 3);
  } else if (doPullLever) {
    setBool("Pull", true);
  } else if (doPushButton) {
    setBool("Push", true);
  } else if (doThrow && !isSurrikenThrow) {
    // isSurrikenThrow is raised before the stock is reduced, and the entry condition tests it, so
    // a request that stays up cannot spend a second one during the same throw. With an empty stock
    // the request itself is dropped.
    if (maxSurrikenContains >= 1) {
      isSurrikenThrow = true;
      maxSurrikenContains -= 1;
      setBool("Throw", true);
      playSound(7);
      startRoutine(showSurrikenThrow());
    } else {
      isSurrikenThrow = false;
      doThrow = false;
      setBool("Throw", false);
    }
  } else if (doFly) {
    if (!canFly) return;
    // Gravity goes off before the lift is given, so the upward speed of 5 is not eaten away.
    if (rb) rb->setUseGravity(false);
    setBool("Jump", true);
    startRoutine(NavControllerInJump());
    playSound(10);
    if (rb) rb->setVelocity(glm::vec3(0.0f, 5.0f, 0.0f));
    if (animCtrl.fly) {
      swapController(animCtrl.fly);
      startRoutine(JustHolster());
      baseState = BaseState::Fly;
    }
  } else if (doClimb) {
    if (!canClimb) return;
    CheckClimb();
    // climbState is tested after CheckClimb() has run; if it is None he stays in the base mode
    // with his present controller.
    if (climbState != ClimbState::None && animCtrl.climb) {
      swapController(animCtrl.climb);
      startRoutine(JustHolster());
      baseState = BaseState::Climb;
    }
  }

  // 2. Evade watcher.
  evadeWatcher();

  // 3. Ragdoll after a long fall, judged on the state the previous step sampled.
  if (canRagdoll) {
    if (st.isTag("Fall") && a->enabled()) {
      // While a fall plays on an enabled animator, only its progress counts. The startRagdoll
      // request is looked at in other states, or once the animator is disabled.
      if (st.normalizedTime > startRagTime && !a->isInTransition(0)) StartRagdoll();
    } else if (startRagdoll) {
      StartRagdoll();
    }
  }

  // 4. Sample layer 0.
  st = a->currentState(0);

  // 5. Ground or air.
  if (grounded) {
    jumpStep(false);
    horizontalStop();
    turnStep(true);
    if (weaponState == WeaponState::None) {
      // The aim is taken on every press, even when the first strike is already playing and no flag
      // is raised below, so follow-up presses can pick a new guard.
      if (doAtk1Down || doAtk2Down) aimStrike();
      if (doAtk1Down && !st.isName("PunchCombo.Punch1")) {
        setBool("Attack1", true);
        clearGait();
        playSound(4);
      } else if (doAtk2Down && !st.isName("KickCombo.Kick1")) {
        setBool("Attack2", true);
        clearGait();
        playSound(5);
      }
    }
    gaitToggle(false);
    WallGround();
    // No ground hit, or a hit without an object, counts as off the beam. The flag is written on
    // every grounded step, so stepping off lowers it.
    const bool onBeam = groundHit && groundHit->object && groundHit->object->layer() == 9;
    setBool("Balancing", onBeam);
    landingStep(true);
  } else {
    landingStep(false);
    turnStep(false);
    WallRun();
    // A one-shot request, cleared as it is served; it raises the jump flag in mid-air without
    // setting a velocity here.
    if (jumpOffNext) {
      startRoutine(NavControllerInJump());
      setBool("Jump", true);
      jumpOffNext = false;
      playSound(10);
    }
  }

  // 6. Bookkeeping, outside transitions.
  if (!a->isInTransition(0)) baseBookkeeping();
}

// Lowers each request flag once the state it asked for is playing, so that the request does not
// trigger again. The caller skips this during transitions, when st may not yet be the requested
// state.
void HeroCtrl::baseBookkeeping() {
  if (st.isTag("Jump") || st.isTag("LedgeJump")) {
    setBool("Jump", false);
  } else if (st.isTag("Dance")) {
    setBool("Dance", false);
  } else if (st.isTag("Action")) {
    setBool("Pull", false);
    setBool("Push", false);
    setBool("Throw", false);
  } else if (st.isTag("StandUp")) {
    a->setInteger("RandomM", 3);
    setBool("StandUp", false);
  }
  // Keeping the key down carries the combo on: at 0.5 the flag stays up regardless, at 0.8 it
  // drops unless doAtk1 is set. The second punch drops it at once, so the chain ends there. Kicks
  // follow the same pattern.
  if (st.isName("PunchCombo.Punch1") && st.normalizedTime > 0.7f && !doAtk1)
    setBool("Attack1", false);
  else if (st.isName("PunchCombo.Punch2"))
    setBool("Attack1", false);
  if (st.isName("KickCombo.Kick1") && st.normalizedTime > 0.7f && !doAtk2)
    setBool("Attack2", false);
  else if (st.isName("KickCombo.Kick2"))
    setBool("Attack2", false);
  if (st.isTag("Evade")) {
    // The tag does not tell which direction is playing, so all four are lowered.
    for (const char* p : {"Evade_F", "Evade_B", "Evade_L", "Evade_R"}) setBool(p, false);
  }
  // These flags must stay up while he is off the ground, so the tag alone is not enough.
  if (st.isTag("WallRun") && grounded) {
    for (const char* p : {"WallRunL", "WallRunR", "WallRunUp"}) setBool(p, false);
  }
}

// --- _Combat -------------------------------------------------------------------------------------

void HeroCtrl::_Combat() {
  if (!a) return;
  // 1. Holster, then draw the next weapon 0.65 s later.
  if (doCombat && canDrawHolster) {
    struct Stow {
      float sec;
      kb::SceneObject *holster, *hand;
      const char* param;
    };
    // Stays empty for bare hands: nothing is put away and the mode is left as it is, but
    // showNextWeapon() still starts.
    std::optional<Stow> stow;
    switch (weaponState) {
      case WeaponState::Sword:
        stow = Stow{0.3f, weapons.sword_Holster, weapons.sword_Hand, "Sword"};
        break;
      case WeaponState::Bow:
        stow = Stow{0.6f, weapons.bow_Holster, weapons.bow_Hand, "Bow"};
        break;
      case WeaponState::Rifle:
        stow = Stow{0.9f, weapons.rifle_Holster, weapons.rifle_Hand, "Rifle"};
        break;
      case WeaponState::Pistol:
        stow = Stow{0.6f, weapons.pistol_Holster, weapons.pistol_Hand, "Pistol"};
        break;
      case WeaponState::None:
        break;
    }
    if (stow) {
      startRoutine(DrawHolster(stow->sec, stow->holster, stow->hand));
      setBool(stow->param, false);
      baseState = BaseState::Base;
    }
    startRoutine(showNextWeapon(0.65f));
  }

  evadeWatcher();
  st = a->currentState(0);

  if (grounded) {
    jumpStep(true);
    horizontalStop();
    turnStep(true);
    // Only the sword uses the soft aim; the other weapons fire without turning him to a guard.
    if (weaponState == WeaponState::Sword && (doAtk1Down || doAtk2Down)) aimStrike();
    if (doAtk1Down && !st.isTag("Attack1")) {
      setBool("Attack1", true);
      clearGait();
      if (weaponState == WeaponState::Sword) {
        playSound(2);
      } else if (weaponState == WeaponState::Bow) {
        // With no arrows left, the flag raised a few lines above is taken back within the same
        // step, and the press is dropped too.
        if (maxArrowContains < 1) {
          doAtk1Down = false;
          setBool("Attack1", false);
          clearGait();
        } else if (!isArrowReleased) {
          // isArrowReleased lets one shot start the sound and HideArrow() once; further presses
          // while it is set only raise the attack flag.
          playSound(8);
          isArrowReleased = true;
          startRoutine(HideArrow());
        }
      }
    } else if (doAtk2Down && !st.isTag("Attack2")) {
      setBool("Attack2", true);
      clearGait();
      if (weaponState == WeaponState::Sword) playSound(3);
    }
    gaitToggle(true);
    WallGround();
    landingStep(true);
  } else {
    landingStep(false);
    turnStep(false);
    WallRun();
  }

  if (!a->isInTransition(0)) combatBookkeeping();
}

void HeroCtrl::combatBookkeeping() {
  if (st.isTag("Jump") || st.isTag("LedgeJump")) setBool("Jump", false);
  // Shooting goes on for as long as doAtk1 is set and stops with it, with no progress threshold.
  if (st.isTag("Shoot") && !doAtk1) setBool("Attack1", false);
  // The sword chain is let go earlier than the bare-handed one: past 0.4 without the key the flag
  // drops, while at 0.3 it stays. The closing slash lowers it unconditionally.
  if ((st.isName("SwordCombo_L.slash1") || st.isName("SwordCombo_L.slash2")) && st.normalizedTime > 0.4f && !doAtk1)
    setBool("Attack1", false);
  else if (st.isName("SwordCombo_L.slash2.5"))
    setBool("Attack1", false);
  if ((st.isName("SwordCombo_R.slash3") || st.isName("SwordCombo_R.slash4")) && st.normalizedTime > 0.4f && !doAtk2)
    setBool("Attack2", false);
  else if (st.isName("SwordCombo_R.slash5"))
    setBool("Attack2", false);
  if (st.isTag("Evade")) {
    for (const char* p : {"Evade_F", "Evade_B", "Evade_L", "Evade_R"}) setBool(p, false);
  }
  if (st.isTag("WallRun") && grounded) {
    for (const char* p : {"WallRunL", "WallRunR", "WallRunUp"}) setBool(p, false);
  }
}

// --- routines ------------------------------------------------------------------------------------

kb::Routine HeroCtrl::DoubleTap(float tapSpeed, float coolDown) {
  // One direction is served per run, forward before back, left and right. With no direction
  // pressed the routine ends at once and the watcher can start another.
  isDoubleTap = true;
  if (doFwd && !is2Fwd)
    co_await startRoutine(DoubleForward(tapSpeed, coolDown));
  else if (doBack && !is2Back)
    co_await startRoutine(DoubleBack(tapSpeed, coolDown));
  else if (doLeft && !is2Left)
    co_await startRoutine(DoubleLeft(tapSpeed, coolDown));
  else if (doRight && !is2Right)
    co_await startRoutine(DoubleRight(tapSpeed, coolDown));
  isDoubleTap = false;
}

// The flags come as member pointers so that tapFlag is read live after the wait; a copied bool
// would still hold the value from the start.
kb::Routine HeroCtrl::directionRoutine(bool HeroCtrl::*tapFlag, bool HeroCtrl::*runningFlag, const char* param,
                                       float dTapSpeed, float coolDown) {
  this->*runningFlag = true;
  float t = 0.0f;
  co_await kb::wait(0.1f);
  // The direction is checked once, 0.1 s after the start. If it is set the evade begins and
  // coolDown follows; otherwise the loop below only lets time pass and does not look at the key
  // again.
  if (this->*tapFlag) {
    setBool(param, true);
    co_await kb::wait(coolDown);
  } else {
    while (t < dTapSpeed) {
      // Time is counted in frame steps, not in the 0.01 s waits: with steps of 0.02 s and a
      // dTapSpeed of 0.5 the loop makes about 25 passes.
      t += world().deltaTime();
      co_await kb::wait(0.01f);
    }
  }
  this->*runningFlag = false;
}

// Not a coroutine itself: it hands on the routine made by directionRoutine(), which DoubleTap()
// then awaits. The other three differ only in flags and parameter.
kb::Routine HeroCtrl::DoubleForward(float s, float c) {
  return directionRoutine(&HeroCtrl::doFwd, &HeroCtrl::is2Fwd, "Evade_F", s, c);
}
kb::Routine HeroCtrl::DoubleBack(float s, float c) {
  return directionRoutine(&HeroCtrl::doBack, &HeroCtrl::is2Back, "Evade_B", s, c);
}
kb::Routine HeroCtrl::DoubleLeft(float s, float c) {
  return directionRoutine(&HeroCtrl::doLeft, &HeroCtrl::is2Left, "Evade_L", s, c);
}
kb::Routine HeroCtrl::DoubleRight(float s, float c) {
  return directionRoutine(&HeroCtrl::doRight, &HeroCtrl::is2Right, "Evade_R", s, c);
}

kb::Routine HeroCtrl::NavControllerInJump() {
  if (auto* agent = getComponent<kb::NavAgent>()) agent->setEnabled(false);
  co_await jumpDelay;
  // Looked up afresh after the delay, as the agent found before it may be gone by then.
  if (auto* agent = getComponent<kb::NavAgent>()) agent->setEnabled(true);
}
