// Swimming, flying and the body tilt on the small capsule hero standing on his floor (y = 0):
// the water's surface is put `depth` above his feet through `distY`, the camera is a plain object
// named in `cam`, and the steps are called directly, one step per call (frame time 0.02 s).
#include <string>

#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "hero_rig.h"

namespace {

using hero_test::HeroRig;
using Mode = HeroCtrl::BaseState;

TEST(SwimFlyRules, TheTiltTargetFollowsThePitchUpTo150DegreesThenHoldsAt140) {
  struct Case {
    float angle;
    bool grounded;
    float target;
  };
  const Case cases[] = {
      {90.0f, false, 0.0f},    {120.0f, false, 30.0f},  {149.9f, false, 59.9f}, {150.0f, false, 140.0f},
      {150.1f, false, 140.0f}, {180.0f, false, 140.0f}, {60.0f, false, -30.0f},  // looking up: no tilt applied
      {160.0f, true, 0.0f},    {120.0f, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.angle) + (c.grounded ? " grounded" : ""));
    EXPECT_NEAR(HeroCtrl::diveTarget(c.angle, c.grounded), c.target, 1e-4f);
  }
}

TEST(SwimFlyRules, BuoyancySinksAtExactlyTheFloatingDepth) {
  const glm::vec3 lift(0.0f, 2.0f, 0.0f);
  EXPECT_EQ(HeroCtrl::floatingTarget(1.6f, 1.6f, lift), -lift);
  EXPECT_EQ(HeroCtrl::floatingTarget(1.6001f, 1.6f, lift), lift);
  EXPECT_EQ(HeroCtrl::floatingTarget(0.5f, 1.6f, lift), -lift);
  EXPECT_EQ(HeroCtrl::floatingTarget(-1.0f, 1.6f, lift), -lift) << "above the water altogether";
}

class SwimFly : public ::testing::Test, public HeroRig {
 protected:
  SwimFly() {
    camera = world.createObject("Camera");
    world.activate(*camera);
    ctrl->cam = camera;
    ctrl->animCtrl.baseC = ctrl->animCtrl.swim = ctrl->animCtrl.fly = controller.get();
    rb->setUseGravity(false);
  }
  ~SwimFly() override { kb::Settings::instance().set("flight_control", "false"); }

  void look(float pitchDown) {
    camera->transform().setRotation(glm::angleAxis(glm::radians(pitchDown), glm::vec3(1, 0, 0)));
  }
  void swimAt(float depth, bool isGrounded, float h, float v) {
    ctrl->baseState = Mode::Swim;
    ctrl->distY = depth;  // the hero's feet are at y = 0
    ctrl->grounded = isGrounded;
    ctrl->h = h;
    ctrl->v = v;
    rb->setVelocity(glm::vec3(0.0f));
    ctrl->_Swim();
  }
  kb::SceneObject* camera = nullptr;
};

TEST_F(SwimFly, SwimmingSteersByTheViewAtDepthAndByTheHeroNearTheSurface) {
  look(45.0f);  // forward (0, -0.71, 0.71)
  struct Case {
    const char* name;
    float depth;
    bool grounded;
    float h, v;
    glm::vec3 velocity;
  };
  const float s = 2.5f * 0.70710678f;
  const Case cases[] = {
      // At exactly the floating depth the dive branch steers: along the camera's view.
      {"at the floating depth", 1.6f, true, 0.0f, 1.0f, {0.0f, -s, s}},
      {"deep, sideways", 2.5f, false, 1.0f, 0.0f, {2.5f, 0.0f, 0.0f}},
      // Shallow water with a floor under him: his own axes, level.
      {"shallow, on the floor", 1.59f, true, 0.0f, 1.0f, {0.0f, 0.0f, 2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    swimAt(c.depth, c.grounded, c.h, c.v);
    const glm::vec3 got = rb->velocity();
    EXPECT_NEAR(glm::length(got - c.velocity), 0.0f, 1e-3f) << got.x << " " << got.y << " " << got.z;
    EXPECT_FLOAT_EQ(anim->getFloat("WaterLevel"), c.depth);
    EXPECT_FLOAT_EQ(rb->drag(), ctrl->waterDrag);
  }
}

TEST_F(SwimFly, NearTheSurfaceAStrokeForwardGoesForwardWhileBuoyancySinks) {
  swimAt(1.0f, false, 0.0f, 1.0f);
  const glm::vec3 once = rb->velocity();
  EXPECT_GT(once.z, 0.0f) << "forward, not reversed by the sinking rule";
  EXPECT_LT(once.y, 0.0f) << "above the floating depth he sinks";
  EXPECT_NEAR(once.x, 0.0f, 1e-5f);
  for (int i = 0; i < 200; ++i) {
    ctrl->_Swim();
  }
  EXPECT_GT(rb->velocity().z, 0.4f) << "still forward once settled";
  EXPECT_NEAR(rb->velocity().y, -2.0f, 0.01f);
}

TEST_F(SwimFly, AtRestBuoyancyEasesTowardsTheLiftByTwiceTheFrameTime) {
  swimAt(2.0f, false, 0.0f, 0.0f);  // deeper than 1.6: up
  EXPECT_NEAR(rb->velocity().y, 2.0f * 0.04f, 1e-5f);
  swimAt(1.6f, false, 0.0f, 0.0f);  // at it: down
  EXPECT_NEAR(rb->velocity().y, -2.0f * 0.04f, 1e-5f);
  EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-6f);
}

TEST_F(SwimFly, TheTiltIsLaidOnThePoseOnceEvenWhenTheAnimatorWritesNone) {
  // The rig's controller animates no bone, as a culled character's animator writes none.
  ctrl->baseState = Mode::Swim;
  ctrl->distY = 8.0f;
  rb->setKinematic(true);  // held in the water, out of the grounded ray's reach
  rb->setPosition({0.0f, 5.0f, 0.0f});
  heroObj->transform().setPosition({0.0f, 5.0f, 0.0f});
  look(50.0f);  // 140 degrees from up: a 50-degree tilt
  ctrl->curAngle = 50.0f;
  auto tilt = [&] {
    const glm::vec3 up = ctrl->rootBone->up();
    return glm::degrees(std::acos(glm::clamp(glm::dot(up, glm::vec3(0, 1, 0)), -1.0f, 1.0f)));
  };
  for (int i = 0; i < 5; ++i) world.frame(0.02f);
  EXPECT_NEAR(tilt(), 50.0f, 1.0f);
  EXPECT_GT(ctrl->rootBone->up().z, 0.5f) << "pitched forward";
  look(0.0f);
  ctrl->curAngle = 4.0f;  // at or below 5 degrees the pose is left as animated
  world.frame(0.02f);
  EXPECT_NEAR(tilt(), 0.0f, 0.5f);
}

TEST_F(SwimFly, FlightTakesOffAfterMoreThanSixTenthsOnTheGround) {
  look(0.0f);
  ctrl->baseState = Mode::Fly;
  ctrl->groundTime = 0.0f;
  ctrl->grounded = true;
  ctrl->v = 1.0f;
  for (int i = 0; i < 29; ++i) ctrl->_Fly();  // 0.58 s
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
  ctrl->_Fly();
  ctrl->_Fly();  // 0.62 s
  EXPECT_NEAR(rb->velocity().y, 22.0f * 0.62f, 0.01f);
  EXPECT_FLOAT_EQ(ctrl->groundTime, 0.0f);
  ctrl->grounded = false;
  ctrl->h = 1.0f;
  ctrl->_Fly();
  const float s = 7.5f * 0.70710678f;
  EXPECT_NEAR(glm::length(rb->velocity() - glm::vec3(s, 0.0f, s)), 0.0f, 1e-3f) << "along the view and the side";
  EXPECT_FLOAT_EQ(rb->drag(), ctrl->flyDrag);
}

TEST_F(SwimFly, ASecondFlightRequestRestoresTheGroundMode) {
  ctrl->baseState = Mode::Fly;
  ctrl->baseDrag = 0.3f;
  ctrl->doFly = true;
  ctrl->_Fly();
  EXPECT_EQ(ctrl->baseState, Mode::Base);
  EXPECT_TRUE(rb->useGravity());
  EXPECT_FLOAT_EQ(rb->drag(), 0.3f);
}

TEST_F(SwimFly, AFlightPressIsTakenOnceEvenInAFrameOfTwoSteps) {
  kb::Settings::instance().set("flight_control", "true");
  ctrl->baseState = Mode::Base;
  input.setVirtualButton("Fly", true, kb::InputSource::Script);
  world.frame(0.04f);  // two physics steps see the press
  input.setVirtualButton("Fly", false, kb::InputSource::Script);
  EXPECT_EQ(ctrl->baseState, Mode::Fly) << "not up and down again in the same frame";
  world.frame(0.04f);
  EXPECT_EQ(ctrl->baseState, Mode::Fly);
  input.setVirtualButton("Fly", true, kb::InputSource::Script);
  world.frame(0.04f);
  input.setVirtualButton("Fly", false, kb::InputSource::Script);
  EXPECT_EQ(ctrl->baseState, Mode::Base);
}

TEST_F(SwimFly, TheFlightControlIsOffByDefault) {
  ctrl->baseState = Mode::Base;
  input.setVirtualButton("Fly", true, kb::InputSource::Script);
  world.frame(0.02f);
  EXPECT_EQ(ctrl->baseState, Mode::Base);
}

}  // namespace
