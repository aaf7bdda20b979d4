// HeroCtrl: swimming, flying and the body tilt they share. In both modes the body moves by its
// velocity (root motion is not applied), gravity is off and the drag is the mode's own; the trigger
// handling switches into and out of the water, the ground step and a second request into and out of
// flight. `distY` holds the water surface's height while swimming.
#include <algorithm>
#include <cmath>

#include "engine/core/portable_math.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"

namespace {

// A stick at rest leaves a zero direction as it is instead of dividing by zero.
glm::vec3 normalizedOrZero(const glm::vec3& d) {
  const float l = glm::length(d);
  return l > 1e-6f ? d / l : glm::vec3(0.0f);
}

}  // namespace

// --- rules -----------------------------------------------------------------------------------------

glm::vec3 HeroCtrl::floatingTarget(float distToSurf, float offsetToSurf, const glm::vec3& liftVec) {
  return distToSurf > offsetToSurf ? liftVec : -liftVec;
}

float HeroCtrl::diveTarget(float viewToUpDegrees, bool isGrounded) {
  if (isGrounded) return 0.0f;
  return viewToUpDegrees < 150.0f ? viewToUpDegrees - 90.0f : 140.0f;
}

// --- helpers ---------------------------------------------------------------------------------------

glm::vec3 HeroCtrl::viewForward() {
  if (cam) return cam->transform().forward();
  if (auto* follow = getComponent<HeroCamera>(); follow && follow->cam) return follow->cam->forward();
  if (kb::Camera* main = kb::Camera::main()) return main->transform().forward();
  return hero ? hero->forward() : glm::vec3(0.0f, 0.0f, 1.0f);
}

void HeroCtrl::turnByStick() {
  if (mX == 0.0f) return;
  hero->rotate(glm::vec3(0.0f, 1.0f, 0.0f), mX * world().fixedDeltaTime() * diveRotSpeed * 55.0f, kb::Space::Self);
}

bool HeroCtrl::flyRequested() {
  kb::Input* in = world().service<kb::Input>();
  if (!in || !kb::Settings::instance().getBool("flight_control", false)) return false;
  if (!in->getButtonDown("Fly")) return false;
  // A press stays "went down" for every physics step of its frame: the toggle takes it once, so
  // that a frame with two steps does not fly off and land again (or the reverse).
  if (lastFlyFrame == world().frameCount()) return false;
  lastFlyFrame = world().frameCount();
  return true;
}

// --- swimming --------------------------------------------------------------------------------------

void HeroCtrl::Floating(float distToSurf, glm::vec3 liftVec) {
  if (!rb) return;
  const float f = std::clamp(world().deltaTime() * 2.0f, 0.0f, 1.0f);
  rb->setVelocity(glm::mix(rb->velocity(), floatingTarget(distToSurf, offsetToSurf, liftVec), f));
}

void HeroCtrl::_Swim() {
  if (!hero) return;
  const float depth = distY - hero->position().y;
  Floating(depth, liftVector);
  if (a) a->setFloat("WaterLevel", depth);
  if (rb) rb->setDrag(waterDrag);
  turnByStick();
  if (h == 0.0f && v == 0.0f) return;
  if (!rb) return;
  if (depth >= offsetToSurf) {
    rb->setVelocity(normalizedOrZero(hero->right() * h + viewForward() * v) * swimSpeed);
  } else if (grounded) {
    rb->setVelocity(normalizedOrZero(hero->right() * h + hero->forward() * v) * swimSpeed);
  } else {
    // Near the surface the stroke steers along the hero's axes while buoyancy alone decides up or
    // down: handing the stroke to the buoyancy rule would reverse it above the floating depth.
    const glm::vec3 stroke = hero->right() * h + hero->forward() * v;
    const float f = std::clamp(world().deltaTime() * 2.0f, 0.0f, 1.0f);
    rb->setVelocity(glm::mix(rb->velocity(), stroke + floatingTarget(depth, offsetToSurf, liftVector), f));
  }
}

// --- flying ----------------------------------------------------------------------------------------

void HeroCtrl::_Fly() {
  if (!hero) return;
  if (rb) rb->setDrag(flyDrag);
  turnByStick();
  if (doFly) {
    if (rb) rb->setUseGravity(true);
    if (animCtrl.baseC) {
      if (rb) rb->setDrag(baseDrag);
      swapController(animCtrl.baseC);
      baseState = BaseState::Base;
    }
  }
  if (h == 0.0f && v == 0.0f) return;
  const glm::vec3 dir = hero->right() * h + viewForward() * v;
  if (grounded) {
    groundTime += world().deltaTime();
    if (groundTime > 0.6f) {
      if (rb) rb->setVelocity(glm::vec3(0.0f, 1.0f, 0.0f) * 22.0f * std::min(groundTime, 1.0f));
      groundTime = 0.0f;
    }
  } else if (rb) {
    rb->setVelocity(normalizedOrZero(dir) * flySpeed);
  }
}

// --- body tilt -------------------------------------------------------------------------------------

void HeroCtrl::DiveRotation(float speed) {
  if (!hero) return;
  const glm::vec3 view = normalizedOrZero(viewForward());
  const float cosine = std::clamp(glm::dot(view, glm::normalize(hero->up())), -1.0f, 1.0f);
  const float angle = glm::degrees(kb::pmath::acos(cosine));
  const float target = diveTarget(angle, grounded);
  const float f = std::clamp(world().deltaTime() * speed, 0.0f, 1.0f);
  curAngle = curAngle + (target - curAngle) * f;
  if (!rootBone) return;
  // The animator writes each frame's pose before the late step, so the tilt goes on top of it.
  glm::quat pose = rootBone->localRotation();
  // The transform keeps rotations normalized, so "unchanged" is a match to within rounding.
  if (tiltApplied && std::abs(glm::dot(pose, tiltedPose)) > 1.0f - 1e-6f) pose = untiltedPose;  // no new pose
  untiltedPose = pose;
  tiltApplied = curAngle > 5.0f;
  // The bones' x axis is the hero's right: a turn about it pitches the body head first.
  tiltedPose = tiltApplied ? pose * kb::pmath::angleAxis(glm::radians(curAngle), glm::vec3(1.0f, 0.0f, 0.0f)) : pose;
  rootBone->setLocalRotation(tiltedPose);
}
