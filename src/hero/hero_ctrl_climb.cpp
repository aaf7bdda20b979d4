// HeroCtrl: climbing — the climb probe and the climbing step with its contact-kind handlers.
//
// While climbing the body is kinematic and the handlers move the hero's transform themselves; the
// climb controller's root motion is taken and dropped. Climbable objects are recognised by name
// on `climbLayers`. Their local space is what the handlers measure: an edge object has its origin
// on the edge line, local x along it (ends at +-0.5), local y up from the edge and its forward axis
// pointing into the climbed body; a face has its origin on the face's top line, laid out the same.
// "Current state" is `st`, layer 0's state as `_Climb` sampled it; frame time is the physics step.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/anim/animator.h"
#include "engine/core/portable_math.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "hero/hero_ctrl.h"

namespace {

constexpr glm::vec3 kForward{0, 0, 1}, kBack{0, 0, -1}, kUp{0, 1, 0}, kDown{0, -1, 0};

float lerpFactor(float f) { return glm::clamp(f, 0.0f, 1.0f); }

// The rotation that keeps only the yaw (and, for `withPitch`, the pitch) of `t`.
glm::quat uprightOf(const kb::Transform& t, bool withPitch) {
  const glm::vec3 e = t.eulerAngles();
  return kb::eulerToQuat({withPitch ? e.x : 0.0f, e.y, 0.0f});
}

}  // namespace

// --- rules ---------------------------------------------------------------------------------------

HeroCtrl::ClimbContact HeroCtrl::climbContact(std::string_view name, bool upward, bool isGrounded) {
  if (name == "climbObject") return {ClimbState::Climb, false, false};
  if (name == "climbObjectOh") return {ClimbState::Climb, false, true};
  if (name == "climbObjectTop") return {ClimbState::Climb, true, false};
  if (name == "climbObjectTopOh") return {ClimbState::Climb, true, true};
  if (name == "climbWall") {
    // A face is climbed from below only; from above it offers no hold.
    if (!upward) return {};
    return {isGrounded ? ClimbState::Wall : ClimbState::Area, true, false};
  }
  if (name == "climbArea") return {ClimbState::Area, false, false};
  return {};
}

float HeroCtrl::angleBetween(const glm::vec3& a, const glm::vec3& b) {
  // atan2 of |a x b| and a . b keeps small angles exact where acos of the dot rounds to 0.02°.
  const float s = glm::length(glm::cross(a, b)), c = glm::dot(a, b);
  if (s == 0.0f && c == 0.0f) return 0.0f;
  return glm::degrees(kb::pmath::atan2(s, c));
}

bool HeroCtrl::facesClimbable(const glm::vec3& heroRight, const glm::vec3& objectRight) {
  return angleBetween(heroRight, objectRight) < 60.0f;
}

bool HeroCtrl::sameToTwoDecimals(float a, float b) {
  char ta[32], tb[32];
  std::snprintf(ta, sizeof ta, "%.2f", static_cast<double>(a));
  std::snprintf(tb, sizeof tb, "%.2f", static_cast<double>(b));
  return std::strcmp(ta, tb) == 0;
}

float HeroCtrl::matchStep(float dist, float desiredDist, float speed, float smoothSpeed, float dt) {
  if (sameToTwoDecimals(dist, desiredDist)) return 0.0f;
  const float step = speed * dt;
  if (std::abs(dist - desiredDist) > 0.1f) return step * 2.0f * smoothSpeed;
  return step / (smoothSpeed / 1.5f);
}

HeroCtrl::EdgeEnd HeroCtrl::edgeEnd(float x) {
  EdgeEnd e;
  if (x >= 0.44f) {
    e.hangR = true;
    e.letGo = x >= 0.5f;
  } else if (x <= -0.44f) {
    e.hangL = true;
    e.letGo = x <= -0.5f;
  }
  return e;
}

float HeroCtrl::shimmySpeed(float phase, bool towardsRight) {
  const bool firstHalf = phase < 0.5f;
  if (towardsRight) return firstHalf ? 0.9f : 0.3f;
  return firstHalf ? 0.3f : 0.9f;
}

const char* HeroCtrl::climbToParameter(bool up, bool longClimb) {
  if (up) return longClimb ? "Climb" : "ClimbShort";
  return longClimb ? "ClimbDown" : "ClimbDownShort";
}

// --- the probe -----------------------------------------------------------------------------------

void HeroCtrl::CheckClimb() {
  if (!canClimb || !doClimb || !hero) return;
  bool upward;
  if (v > 0.2f)
    upward = true;
  else if (v < -0.2f)
    upward = false;
  else
    return;
  climbCheckDistance = (!grounded && baseState == BaseState::Base) ? 0.4f : cacheDist;

  const glm::vec3 hands = hero->position() + hero->up() * heightOffsetToEdge;
  const glm::vec3 along = hero->forward();
  const glm::vec3 dir = upward ? hero->up() : -hero->up();
  const std::optional<kb::RayHit> hit =
      kb::Physics::capsuleCast(hands + along, hands - along, climbCheckRadius, dir, climbCheckDistance, climbLayers);
  if (!hit || !hit->transform) return;
  if (!facesClimbable(hero->right(), hit->transform->right())) return;
  if (upward && isTop) return;

  if (hit->transform != curT) {
    curT = hit->transform;
    nextPoint = hit->point;
  }
  if (upward) {
    hero->setRotation(uprightOf(*curT, true));
  } else {
    hero->setRotation(uprightOf(*curT, false));
    isTop = false;
    setBool("Top", false);
  }
  if (a) a->setInteger("RandomM", world().random().range(0, 3));

  const ClimbContact c = climbContact(curT->object().name(), upward, grounded);
  climbState = c.state;
  if (c.top) isTop = true;
  if (c.overhang) isOverhang = true;
  // Without a climb controller the mode is never entered (nor left), so the body stays free.
  if (c.state != ClimbState::None && rb && animCtrl.climb) rb->setKinematic(true);

  isClimb = true;
  climbUp = upward;
  climbLong = hit->distance > 1.0f;
}

// --- the climbing step ---------------------------------------------------------------------------

void HeroCtrl::_Climb() {
  if (!a) return;
  st = a->currentState(0);
  switch (climbState) {
    case ClimbState::Climb:
    case ClimbState::Area:
      ClimbTo();
      reset = false;
      break;
    case ClimbState::Top:
      isTop = false;
      PullUp();
      reset = false;
      break;
    case ClimbState::Corner:
      CornerLerp(climbSpeed);
      reset = false;
      break;
    case ClimbState::Wall:
      WallClimb();
      reset = false;
      break;
    case ClimbState::Edge:
      EdgeClimb();
      reset = false;
      break;
    case ClimbState::None:
      if (!reset) ExitClimb();
      CheckClimb();
      // The probe right after the end may grab again: the body is kinematic then, so the
      // climbing mode must come back with it.
      if (climbState != ClimbState::None && baseState == BaseState::Base) enterClimbMode();
      break;
  }

  if (doJumpDown) {
    climbState = ClimbState::None;
    jumpOffNext = v != 0.0f;
  }

  if (!a->isInTransition(0)) {
    if (st.isTag("Jump")) setBool("Jump", false);
    if (st.isTag("Oh")) {
      setBool("Overhang", false);
      isOverhang = false;
    }
  }
}

void HeroCtrl::enterClimbMode() {
  if (!animCtrl.climb) return;
  swapController(animCtrl.climb);
  baseState = BaseState::Climb;
  reset = false;  // a new climb, to be ended in its own time even if "Jump" ends it this step
}

void HeroCtrl::ClimbTo() {
  if (isClimb) {
    setBool(climbToParameter(climbUp, climbLong), true);
    isClimb = false;
  }
  // Pulling back on the ground lets go of a climb up; a climb down starts on the ground (the top
  // the hero stands on) with the stick pulled back, so it is exempt.
  if (grounded && v < 0.0f && climbUp) climbState = ClimbState::None;
  if (st.isTag("Pre")) return;

  const float dt = world().deltaTime();
  const glm::vec3 target = nextPoint - hero->up() * heightOffsetToEdge - hero->forward() * climbOffsetToWall;
  hero->setPosition(glm::mix(hero->position(), target, lerpFactor(dt * climbSpeed * 11.0f)));
  if (glm::distance(hero->position(), target) < 0.1f) {
    for (const char* p : {"Climb", "ClimbShort", "ClimbDown", "ClimbDownShort"}) setBool(p, false);
    if (isOverhang) setBool("Overhang", true);
    const std::string& name = curT ? curT->object().name() : std::string();
    climbState = (name == "climbArea" || name == "climbWall") ? ClimbState::Wall : ClimbState::Edge;
  }
}

void HeroCtrl::MatchP(float dist, float desiredDist, glm::vec3 positive, glm::vec3 negative) {
  const float s = matchStep(dist, desiredDist, climbSpeed, smoothDistanceSpeed, world().deltaTime());
  if (s == 0.0f) return;
  hero->translate((dist > desiredDist ? positive : negative) * s, kb::Space::Self);
}

void HeroCtrl::EdgeClimb() {
  if (!curT) {
    climbState = ClimbState::None;
    return;
  }
  const glm::vec3 local = curT->inverseTransformPoint(hero->position());
  MatchP(std::abs(local.z), climbOffsetToWall, kForward, kBack);
  MatchP(std::abs(local.y), heightOffsetToEdge, kUp, kDown);
  if (isOverhang) setBool("Overhang", true);

  const bool inTransition = a->isInTransition(0);
  if (!st.isTag("Oh") && !inTransition) {
    if (h != 0.0f) {
      const bool right = h > 0.0f;
      const glm::vec3 hands = hero->position() + hero->forward() * climbOffsetToWall + hero->up() * heightOffsetToEdge;
      const glm::vec3 side = right ? hero->right() : -hero->right();
      if (auto hit = kb::Physics::sphereCast(hands, 0.2f, side, 0.4f, climbLayers); hit && hit->transform) {
        nextPoint = hit->point;
        curT = hit->transform;
        setBool(right ? "CornerR" : "CornerL", true);
        climbState = ClimbState::Corner;
        cornerReach = right ? 0.4f : -0.4f;
      }
      const float phase = st.normalizedTime - std::floor(st.normalizedTime);
      const float speed = shimmySpeed(phase, right);
      hero->translate(glm::vec3(right ? speed : -speed, 0.0f, 0.0f) * world().deltaTime(), *curT);
    }
    if (isTop && doClimb) {
      setBool("Top", true);
      climbState = ClimbState::Top;
    }
  }

  const EdgeEnd end = edgeEnd(local.x);
  if (end.hangR || end.hangL) {
    if (end.hangR) setBool("HangR", true);
    if (end.hangL) setBool("HangL", true);
    if (end.letGo) climbState = ClimbState::None;
  } else {
    setBool("HangL", false);
    setBool("HangR", false);
    if (!inTransition) CheckClimb();
  }
}

void HeroCtrl::CornerLerp(float speed) {
  if (!curT) {
    climbState = ClimbState::None;
    return;
  }
  const glm::vec3 target =
      nextPoint + hero->right() * cornerReach - hero->forward() * climbOffsetToWall - hero->up() * heightOffsetToEdge;
  const float angle = angleBetween(hero->right(), curT->right());
  const float rate = angle > 15.0f ? 4.0f : 15.0f;
  setBool("HangL", false);
  setBool("HangR", false);
  const float f = lerpFactor(rate * speed * world().deltaTime());
  hero->setPosition(glm::mix(hero->position(), target, f));
  hero->setRotation(kb::pmath::slerp(hero->rotation(), curT->rotation(), f));
  if (angle <= 0.01f) {
    const glm::vec3 local = curT->inverseTransformPoint(hero->position());
    MatchP(std::abs(local.z), climbOffsetToWall, kForward, kBack);
    setBool("CornerL", false);
    setBool("CornerR", false);
    climbState = ClimbState::Edge;
  }
}

void HeroCtrl::PullUp() {
  if (!st.isTag("Top") || a->isInTransition(0)) return;
  const float t = st.normalizedTime;
  const float dt = world().deltaTime();
  if (t > 1.0f) climbState = ClimbState::None;
  if (t <= 0.4f) {
    hero->translate(kUp * (dt * climbSpeed * 8.0f), kb::Space::Self);
    return;
  }
  if (t <= 0.6f)
    hero->translate(kForward * (dt * climbSpeed * 2.5f), kb::Space::Self);
  else if (rb && rb->isKinematic())
    rb->setKinematic(false);
  if (rb && !rb->isKinematic()) rb->setVelocity(glm::vec3(0.0f, rb->velocity().y, 0.0f));
}

void HeroCtrl::WallClimb() {
  if (!curT) {
    climbState = ClimbState::None;
    return;
  }
  if (grounded && v < 0.0f) climbState = ClimbState::None;
  const glm::vec3 local = curT->inverseTransformPoint(hero->position());
  setBool("WallClimb", true);
  if (std::abs(local.y) < 1.1f * heightOffsetToEdge) {
    setBool("WallClimb", false);
    climbState = ClimbState::Edge;
    return;
  }
  MatchP(std::abs(local.z), climbOffsetToWall, kForward, kBack);
  if (v == 0.0f) return;
  const glm::vec3 target = hero->transformPoint(v > 0.0f ? kUp : kDown);
  if (v < 0.0f) {
    const bool holds =
        kb::Physics::raycast(hero->position(), hero->forward(), climbOffsetToWall, climbLayers).has_value();
    if (!holds || grounded) climbState = ClimbState::None;
  }
  hero->setPosition(glm::mix(hero->position(), target, lerpFactor(world().deltaTime() * climbSpeed * 1.3f)));
}

void HeroCtrl::ExitClimb() {
  if (!animCtrl.climb) return;
  if (rb) rb->setKinematic(false);
  isTop = false;
  isOverhang = false;
  if (curT) hero->setRotation(uprightOf(*curT, false));
  climbState = ClimbState::None;
  curT = nullptr;
  swapController(animCtrl.baseC);
  reset = true;
  baseState = BaseState::Base;
}
