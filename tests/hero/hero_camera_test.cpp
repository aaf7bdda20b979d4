#include "hero/hero_camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera.h"
#include "hero/hero_rig.h"

namespace {

using CS = HeroCamera::CameraState;

TEST(HeroCameraRules, ClampAngleWrapsOneTurnThenClamps) {
  struct Case {
    float angle, min, max, expect;
  };
  const Case cases[] = {
      {10, -50, 60, 10},    {-70, -50, 60, -50},   {75, -50, 60, 60},
      {-370, -50, 60, -10}, {390, -50, 60, 30},    {-800, -50, 60, -50},  // wrapped once only
      {400, 0, 720, 40},    {-360, -400, 0, -360},                        // exactly -360 is not wrapped
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(HeroCamera::ClampAngle(c.angle, c.min, c.max), c.expect) << c.angle;
}

TEST(HeroCameraRules, AWallSnapsTheCameraInAndItEasesBackOut) {
  // Snap: a hit nearer than the current distance is taken at once.
  EXPECT_FLOAT_EQ(HeroCamera::nextDistance(5.0f, 2.4f, true, 0.02f, 5.0f), 2.4f);
  // Ease out: towards a farther hit or the desired distance, by dt × zoomDampening.
  EXPECT_FLOAT_EQ(HeroCamera::nextDistance(2.0f, 5.0f, false, 0.02f, 5.0f), 2.0f + 3.0f * 0.1f);
  EXPECT_FLOAT_EQ(HeroCamera::nextDistance(2.0f, 3.0f, true, 0.02f, 5.0f), 2.1f);
  // Without a hit even a nearer target is eased towards, and the factor is clamped to 1.
  EXPECT_FLOAT_EQ(HeroCamera::nextDistance(5.0f, 4.0f, false, 0.02f, 5.0f), 4.9f);
  EXPECT_FLOAT_EQ(HeroCamera::nextDistance(2.0f, 5.0f, false, 1.0f, 5.0f), 5.0f);
}

TEST(HeroCameraRules, TheHerosBodyFadesAsTheCameraComesNearHisHead) {
  struct Case {
    float gap, expect;
  };
  // Clearance 0.6, fading from 1.2 down to 0.3.
  const Case cases[] = {{5.0f, 1.0f}, {1.2f, 1.0f}, {0.9f, 0.65f}, {0.6f, 0.3f}, {0.2f, 0.3f}};
  for (const Case& c : cases) EXPECT_NEAR(HeroCamera::bodyAlpha(c.gap, 0.6f, 1.2f, 0.3f), c.expect, 1e-5f) << c.gap;
  // A fade distance at or inside the clearance: no fading zone, only the least opacity inside it.
  EXPECT_FLOAT_EQ(HeroCamera::bodyAlpha(0.5f, 0.6f, 0.6f, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(HeroCamera::bodyAlpha(0.7f, 0.6f, 0.6f, 0.3f), 1.0f);
}

class HeroCameraScene : public ::testing::Test, public hero_test::HeroRig {
 protected:
  void SetUp() override {
    camObj = world.createObject("MainCamera");
    lens = &camObj->addComponent<kb::Camera>();
    lens->isMain = true;
    world.activate(*camObj);
    camera = &heroObj->addComponent<HeroCamera>();
    camera->useIdleOrbit = false;
    run(0.02f);
  }
  float cameraDistance() const {
    const glm::vec3 d = camObj->transform().position() - heroObj->transform().position();
    return glm::length(glm::vec2(d.x, d.z));
  }
  kb::SceneObject* camObj = nullptr;
  kb::Camera* lens = nullptr;
  HeroCamera* camera = nullptr;
};

TEST_F(HeroCameraScene, ThirdPersonSitsBehindTheHeroAndTurnsHimToTheViewYaw) {
  EXPECT_EQ(camera->cam, &camObj->transform());
  EXPECT_EQ(camera->camState, CS::ThirdPerson);
  const glm::vec3 p = camObj->transform().position();
  EXPECT_NEAR(p.z, -5.0f, 0.05f);  // 5 m behind along the view (yaw 0, pitch 0)
  EXPECT_NEAR(p.y, 2.0f / 1.2f, 0.05f);
  camera->xAngl = 90.0f;
  run(0.02f);
  EXPECT_NEAR(heroObj->transform().eulerAngles().y, 90.0f, 0.01f);
  EXPECT_NEAR(camObj->transform().position().x, -5.0f, 0.05f);
}

TEST_F(HeroCameraScene, AWallBehindSnapsTheCameraInFrontOfItThenItEasesBackOut) {
  kb::SceneObject* wall = world.createObject("Wall");
  wall->transform().setPosition({0, 2, -3});
  wall->addComponent<kb::BoxCollider>().setSize({10, 6, 0.2f});
  world.activate(*wall);
  run(0.02f);
  // Of the lines from the look point (0, 2, 0), the one to the camera's own spot (0, 2/1.2, -5)
  // meets the wall's face (z = -2.9) nearest, 2.9/5 of the way; the camera stops 0.1 short of it,
  // in front of the wall (the line to one unit below and ahead of that spot is longer there).
  const float lineLength = glm::length(glm::vec3(0.0f, 2.0f / 1.2f - 2.0f, -5.0f));
  const float snapped = lineLength * 2.9f / 5.0f - 0.1f;
  EXPECT_NEAR(camera->curDist, snapped, 0.01f);
  EXPECT_NEAR(cameraDistance(), snapped, 0.01f);
  EXPECT_GT(camObj->transform().position().z, -2.9f) << "in front of the wall";
  wall->setActive(false);
  run(0.02f);
  EXPECT_NEAR(camera->curDist, snapped + (5.0f - snapped) * 0.1f, 0.01f);  // one easing step
  run(2.0f);
  EXPECT_NEAR(camera->curDist, 5.0f, 0.01f);
}

TEST_F(HeroCameraScene, StandingStillOrbitsAndMovingTurnsBackToThirdPerson) {
  camera->useIdleOrbit = true;
  run(0.02f);
  EXPECT_EQ(camera->camState, CS::Orbit);
  EXPECT_FALSE(ctrl->canRotate);
  // The view has turned while orbiting; the first movement blends the hero towards its yaw.
  camera->xAngl = 90.0f;
  run(0.02f);
  EXPECT_NEAR(heroObj->transform().eulerAngles().y, 0.0f, 0.01f);  // orbiting: the hero keeps his facing
  input.setVirtualAxis("Vertical", 1.0f);
  run(0.02f);
  EXPECT_EQ(camera->camState, CS::ThirdPerson);
  EXPECT_TRUE(ctrl->canRotate);
  const float blended = heroObj->transform().eulerAngles().y;
  EXPECT_GT(blended, 5.0f);  // part of the way (factor 0.02 × 35 = 0.7)...
  EXPECT_LT(blended, 89.0f);
  run(0.02f);
  EXPECT_NEAR(heroObj->transform().eulerAngles().y, 90.0f, 0.01f);  // ...then placed in third person
}

TEST_F(HeroCameraScene, PitchStaysWithinTheLimitsOfEachMode) {
  camera->yAngl = -80.0f;
  run(0.02f);
  EXPECT_FLOAT_EQ(camera->yAngl, -50.0f);
  camera->ChangeGameControls(CS::FirstPerson);
  EXPECT_FLOAT_EQ(lens->fieldOfView, 80.0f);
  EXPECT_NEAR(camera->yAngl, -50.0f / 1.5f, 1e-4f);
  camera->ChangeGameControls(CS::ThirdPerson);
  EXPECT_FLOAT_EQ(lens->fieldOfView, 70.0f);
}

TEST_F(HeroCameraScene, CamControlSwitchesBetweenFirstAndThirdPersonButNotFromOrbit) {
  ctrl->changeCamState = true;
  ctrl->lateUpdate();
  EXPECT_EQ(camera->camState, CS::FirstPerson);
  EXPECT_FALSE(ctrl->changeCamState);
  ctrl->changeCamState = true;
  ctrl->lateUpdate();
  EXPECT_EQ(camera->camState, CS::ThirdPerson);
  camera->camState = CS::Orbit;
  ctrl->changeCamState = true;
  ctrl->lateUpdate();
  EXPECT_EQ(camera->camState, CS::Orbit);
  EXPECT_FALSE(ctrl->changeCamState);
}

TEST_F(HeroCameraScene, ALockedGuardTurnsTheHeroWhileTheViewKeepsItsYaw) {
  kb::SceneObject* guard = world.spawn("Guard");
  guard->transform().setPosition({5, 3, 0});  // higher up: the hero still stays upright
  ctrl->ememyForTarget = &guard->transform();
  run(0.02f);
  const glm::vec3 e = heroObj->transform().eulerAngles();
  EXPECT_NEAR(e.y, 90.0f, 0.01f);
  EXPECT_NEAR(std::fmod(e.x + 360.0f, 360.0f), 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(camera->xAngl, 0.0f);
}

TEST_F(HeroCameraScene, OutsideGamePlayTheCameraStandsStill) {
  GameConstants::currentGameState = GameState::LevelObjective;
  const glm::vec3 before = camObj->transform().position();
  heroObj->transform().setPosition({3, 0, 3});
  run(0.1f);
  EXPECT_EQ(camObj->transform().position(), before);
}

// A blow shakes the picture by the lens's view offset, not the camera object: as hard as the blow
// is a share of the hero's health, up to the most the camera allows, and over within its time.
TEST_F(HeroCameraScene, ABlowShakesTheViewAsHardAsItHurtsAndBriefly) {
  struct Case {
    int blow;
    float peak;  // degrees: 15 for the whole health, at most 3
  };
  const Case cases[] = {{5, 0.75f}, {10, 1.5f}, {20, 3.0f}, {60, 3.0f}};
  for (const Case& c : cases) {
    ctrl->currentHealth = ctrl->totalHealth = 100;
    run(0.5f);  // the last shake over
    ASSERT_EQ(lens->viewOffset, glm::quat(1, 0, 0, 0)) << "still before " << c.blow;
    ctrl->GotHit(c.blow);
    const glm::vec3 placed = camObj->transform().position();
    run(0.02f);  // one frame: the shake has faded by a fifteenth of its 0.3 s, as the square
    EXPECT_NEAR(camera->shakeStrength(), c.peak * (14.0f / 15) * (14.0f / 15), 0.01f) << c.blow;
    EXPECT_GT(glm::angle(lens->viewOffset), 0.0f) << c.blow;
    EXPECT_LE(glm::degrees(glm::angle(lens->viewOffset)), c.peak * 1.6f) << c.blow;
    EXPECT_NEAR(glm::distance(camObj->transform().position(), placed), 0.0f, 0.05f) << "the eye stays put";
    run(0.3f);
    EXPECT_EQ(lens->viewOffset, glm::quat(1, 0, 0, 0)) << "over within 0.3 s of " << c.blow;
  }
}

}  // namespace
