#include "hero/hero_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/look_tuning.h"
#include "engine/physics/physics.h"
#include "engine/platform/system_pointer.h"
#include "engine/render/camera.h"
#include "hero/hero_ctrl.h"
#include "hero/hero_hud_link.h"
#include "hero/nested_field.h"
#include "state/game_constants.h"

float HeroCamera::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

float HeroCamera::nextDistance(float current, float target, bool wallHit, float dt, float zoomDampening) {
  if (wallHit && target <= current) return target;
  const float f = std::clamp(dt * zoomDampening, 0.0f, 1.0f);
  return current + (target - current) * f;
}

// --- set-up ------------------------------------------------------------------------------------

void HeroCamera::onStart() {
  hero = &transform();
  hCtrl = getComponent<HeroCtrl>();
  if (!cam)
    if (kb::Camera* main = kb::Camera::main()) cam = &main->transform();
  if (cam) {
    const glm::vec3 e = cam->eulerAngles();
    xAngl = e.x;
    yAngl = e.y;
  }
  curDist = desDist = finalDist = heroDistance;
  kb::SystemPointer::setVisible(false);
  if (!headBone) {
    std::vector<kb::Transform*> pending{hero};
    while (!pending.empty()) {
      kb::Transform* t = pending.back();
      pending.pop_back();
      if (!t->object().activeInHierarchy()) continue;
      if (t->object().name() == "head") headBone = t;  // the last one in hierarchy order wins
      for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) pending.push_back(*it);
    }
  }
}

// --- per frame ---------------------------------------------------------------------------------

glm::vec2 HeroCamera::touchPad() const {
  if (GameConstants::isLevelOpening) return glm::vec2(0.0f);  // no drag turns the view before play
  if (hCtrl && hCtrl->mHUD)
    if (auto axes = hCtrl->mHUD->touchPadAxes()) return *axes;
  // Without the HUD's pad: the scripted or mouse drag, and the gamepad's right stick.
  if (kb::Input* in = kb::World::current().service<kb::Input>()) {
    const kb::LookSource& touch = kb::LookTuning::current().touch;  // scripted drags are touch-pad drags
    const glm::vec2 drag(touch.apply(in->padDrag().x, false), touch.apply(in->padDrag().y, true));
    return drag + glm::vec2(in->getAxis("Mouse X"), in->getAxis("Mouse Y"));
  }
  return glm::vec2(0.0f);
}

void HeroCamera::lateUpdate() {
  shakeOnHurt();  // a lethal blow ends play in the same step, and still shakes
  if (GameConstants::currentGameState != GameState::GamePlay) return;
  // Before play begins no key changes the view either.
  kb::Input* in = GameConstants::isLevelOpening ? nullptr : world().service<kb::Input>();
  // Keys "1", "2", "3" and left shift by default, through the bindings so that a rebinding holds.
  camInput.doFPS = in && in->getButtonDown("CamFirstPerson");
  camInput.doOrbit = in && in->getButtonDown("CamOrbit");
  camInput.do3rdP = in && in->getButtonDown("CamThirdPerson");
  camInput.doLShift = pitchHold_.update(in && in->getButtonDown("CamHoldPitch"), in && in->getButton("CamHoldPitch"));
  camInput.mX = touchPad().x;

  // The mode placed this frame: the first movement out of an idle orbit turns the hero this frame
  // and is placed in third person from the next one.
  CameraState placed;
  if (camInput.doFPS) {
    setFieldOfView(80.0f, false);
    placed = camState = CameraState::FirstPerson;
  } else if (camInput.doOrbit) {
    setFieldOfView(70.0f, false);
    placed = camState = CameraState::Orbit;
  } else if (camInput.do3rdP) {
    setFieldOfView(70.0f, false);
    placed = camState = CameraState::ThirdPerson;
  } else {
    const CameraState before = camState;
    if (useIdleOrbit) IdleOrbit();
    placed = (before == CameraState::Orbit && camState == CameraState::ThirdPerson) ? before : camState;
  }
  switch (placed) {
    case CameraState::FirstPerson:
      FirstPerson();
      break;
    case CameraState::ThirdPerson:
      ThirdPerson();
      break;
    case CameraState::Orbit:
      Orbit();
      break;
  }
}

void HeroCamera::setFieldOfView(float degrees, bool searchChildren) {
  if (!cam) return;
  kb::SceneObject& o = cam->object();
  kb::Camera* c = searchChildren ? o.getComponentInChildren<kb::Camera>(true) : o.getComponent<kb::Camera>();
  if (c) c->fieldOfView = degrees;
}

void HeroCamera::ChangeGameControls(CameraState pCamState) {
  switch (pCamState) {
    case CameraState::FirstPerson:
      setFieldOfView(80.0f, true);
      camState = pCamState;
      FirstPerson();
      break;
    case CameraState::ThirdPerson:
      setFieldOfView(70.0f, true);
      camState = pCamState;
      ThirdPerson();
      break;
    case CameraState::Orbit:
      setFieldOfView(70.0f, true);
      camState = pCamState;
      Orbit();
      break;
  }
}

void HeroCamera::IdleOrbit() {
  if (!hCtrl) return;
  if (hCtrl->h == 0.0f && hCtrl->v == 0.0f) {
    hCtrl->canRotate = false;
    camState = CameraState::Orbit;
  } else if (camState == CameraState::Orbit) {
    const float yaw = cam ? cam->eulerAngles().y : 0.0f;
    const float f = std::clamp(world().deltaTime() * 35.0f, 0.0f, 1.0f);
    const glm::quat target = kb::eulerToQuat(glm::vec3(0.0f, yaw, 0.0f));
    glm::quat from = hero->rotation();
    if (glm::dot(from, target) < 0.0f) from = -from;  // blend along the shorter arc
    if (turnsHero()) hero->setRotation(glm::normalize(from * (1.0f - f) + target * f));
    hCtrl->canRotate = true;
    camState = CameraState::ThirdPerson;
  }
}

// --- placement ---------------------------------------------------------------------------------

void HeroCamera::applyYaw() { xAngl += camInput.mX * xSpeed * 0.02f; }

void HeroCamera::applyPitch(float verticalAxis) {
  const float amount = verticalAxis * ySpeed * 0.02f;
  yAngl += invertMouseY ? amount : -amount;
}

glm::vec3 HeroCamera::viewForward() const {
  return kb::eulerToQuat(glm::vec3(yAngl, xAngl, 0.0f)) * glm::vec3(0.0f, 0.0f, 1.0f);
}

bool HeroCamera::turnsHero() const {
  return !hCtrl || (hCtrl->baseState != HeroCtrl::BaseState::Climb && hCtrl->baseState != HeroCtrl::BaseState::PhysX &&
                    !hCtrl->meleeTarget);
}

void HeroCamera::faceGuard() {
  // Yaw only: the hero stays upright when the guard stands higher or lower.
  glm::vec3 target = hCtrl->ememyForTarget->position();
  target.y = hero->position().y;
  if (glm::length(target - hero->position()) > 1e-4f) hero->lookAt(target);
}

void HeroCamera::FirstPerson() {
  if (!cam) return;
  applyYaw();
  yAngl = ClampAngle(yAngl, static_cast<float>(minAngleY) / 1.5f, static_cast<float>(maxAngleY) / 1.1f);
  desDist = fpsCamDist;
  const glm::quat R = kb::eulerToQuat(glm::vec3(yAngl, xAngl, 0.0f));
  const glm::vec3 head = headBone ? headBone->position() : hero->position();
  const glm::vec3 P = head - cam->forward() * desDist + cam->up() * (heroHeight / 4.0f);
  applyPitch(touchPad().y);
  fadeHero(1.0f);  // the first-person eye sits above the head, looking out
  fadeScenery(std::nullopt);
  if (turnsHero()) {
    const glm::vec3 e = hero->eulerAngles();
    hero->setRotation(kb::eulerToQuat(glm::vec3(e.x, xAngl, e.z)));
  }
  cam->setRotation(R);
  cam->setPosition(P);
}

glm::vec3 HeroCamera::placeBehind(bool castToDesired) {
  desDist -= camInput.mSW * world().deltaTime() * static_cast<float>(zoomRate) * std::abs(desDist);
  desDist = std::clamp(desDist, minDistance, maxDistance);
  finalDist = desDist;
  applyYaw();
  yAngl = ClampAngle(yAngl, static_cast<float>(minAngleY), static_cast<float>(maxAngleY));
  const glm::vec3 fwd = viewForward();
  const glm::vec3 O(0.0f, -heroHeight / 1.2f, 0.0f);
  const glm::vec3 heroPos = hero->position();
  const glm::vec3 D = heroPos - (fwd * desDist + O);
  const glm::vec3 L = heroPos + glm::vec3(0.0f, heroHeight, 0.0f);
  const glm::vec3 end = castToDesired ? D : D + glm::vec3(0.0f, -1.0f, 1.0f);
  std::optional<kb::RayHit> hit;
  // The nearest wall on any of the lines below; a face between the look point and the point ahead
  // of it gives a negative distance (the camera then sits ahead of the look point).
  auto consider = [&](const glm::vec3& from, const glm::vec3& to) {
    // Characters do not push the camera in: a guard pressing close would put it inside the hero.
    auto h = kb::Physics::linecast(from, to, collisionLayers, &HeroCamera::blocksView);
    if (!h || (from != L && (h->distance <= 1e-4f || glm::dot(h->normal, fwd) <= 0.0f))) return;
    const glm::vec3 rel = h->point - L;
    const float d = glm::length(rel) * (glm::dot(rel, to - L) < 0.0f ? -1.0f : 1.0f) - offsetFromWall;
    if (!hit || d < finalDist) {
      hit = h;
      finalDist = d;
    }
  };
  if (kb::PhysicsWorld::of(world())) {
    consider(L, end);
    // The line to the camera's own spot: the one above ends a metre short of it when the view
    // faces +z, and measured along a slanted line the camera would stop inside the wall.
    if (!castToDesired) consider(L, D);
    // A line starting within a few centimetres of a surface can slip through it (the hero gives a
    // little when pressed against a wall, and the look point may even end up inside it); one from
    // ahead of the look point finds that face.
    consider(L + fwd * kLookAllowance, D);
  }
  curDist = nextDistance(curDist, finalDist, hit.has_value(), world().deltaTime(), zoomDampening);
  curDist = openDistance(heroPos - O, fwd, curDist);
  return clearOfHead(heroPos - (fwd * curDist + O));
}

void HeroCamera::ThirdPerson() {
  if (!cam) return;
  if (hCtrl && hCtrl->ememyForTarget && turnsHero()) faceGuard();
  const glm::vec3 pos = placeBehind(false);
  const glm::quat R = kb::eulerToQuat(glm::vec3(yAngl, xAngl, 0.0f));
  if (!camInput.doLShift) applyPitch(touchPad().y);
  if (turnsHero()) {
    if (hCtrl && hCtrl->ememyForTarget) {
      faceGuard();
    } else {
      const glm::vec3 e = hero->eulerAngles();
      hero->setRotation(kb::eulerToQuat(glm::vec3(e.x, xAngl, e.z)));
    }
  }
  fadeScenery(pos);
  cam->setRotation(R);
  cam->setPosition(pos);
}

void HeroCamera::Orbit() {
  if (!cam) return;
  const glm::vec3 pos = placeBehind(true);
  const glm::quat R = kb::eulerToQuat(glm::vec3(yAngl, xAngl, 0.0f));
  if (!camInput.doLShift)
    if (kb::Input* in = world().service<kb::Input>(); in && !GameConstants::isLevelOpening)
      applyPitch(in->getAxis("Mouse Y"));
  fadeScenery(pos);
  cam->setRotation(R);
  cam->setPosition(pos);
}

// --- declaration -------------------------------------------------------------------------------

void HeroCamera::registerType(kb::TypeRegistry& registry) {
  registry.addEnum<CameraState>("HeroCamera.CameraState", {"FirstPerson", "ThirdPerson", "Orbit"});
  kb::TypeInfo& info = registry.add<HeroCamera>("HeroCamera");
  kb::TypeBuilder<HeroCamera> t(info);
  using C = HeroCamera;
  t.field("collisionLayers", &C::collisionLayers)
      .field("heroHeight", &C::heroHeight)
      .field("heroDistance", &C::heroDistance)
      .field("minDistance", &C::minDistance)
      .field("maxDistance", &C::maxDistance)
      .field("zoomRate", &C::zoomRate)
      .field("zoomDampening", &C::zoomDampening)
      .field("xSpeed", &C::xSpeed)
      .field("ySpeed", &C::ySpeed)
      .field("invertMouseY", &C::invertMouseY)
      .field("offsetFromWall", &C::offsetFromWall)
      .field("fpsCamDist", &C::fpsCamDist)
      .field("useIdleOrbit", &C::useIdleOrbit)
      .field("camState", &C::camState)
      .field("cam", &C::cam)
      .field("headBone", &C::headBone)
      .field("minAngleY", &C::minAngleY)
      .field("maxAngleY", &C::maxAngleY)
      .field("headClearance", &C::headClearance)
      .field("bodyFadeDistance", &C::bodyFadeDistance)
      .field("bodyFadeAlpha", &C::bodyFadeAlpha)
      .field("hurtShakeScale", &C::hurtShakeScale)
      .field("hurtShakeMax", &C::hurtShakeMax)
      .field("hurtShakeSeconds", &C::hurtShakeSeconds);
  declareNestedField(info, "camInput.mSW", &C::camInput, &CamInput::mSW);
}
