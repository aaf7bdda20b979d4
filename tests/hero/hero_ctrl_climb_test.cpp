// The climbing rules that need no scene: the name table of the climb probe, the facing test, the
// distance keeping's rates and two-decimal equality, the ends of an edge and the shimmy phases.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "hero/hero_ctrl.h"
#include "hero_rig.h"

namespace {

using CS = HeroCtrl::ClimbState;

// Each row gives a contact name, the two inputs and the three results expected. Only climbWall
// depends on the inputs: facing upward it is Wall from the ground and Area from the air, and
// without upward it gives None with top false as well. The rows of the other names expect one
// result whatever the flags. The last three rows show that a name must match exactly, in case and
// in length.
TEST(ClimbRules, TheNameTableInBothDirections) {
  struct Row {
    const char* name;
    bool upward, grounded;
    CS state;
    bool top, overhang;
  } rows[] = {
      {"climbObject", true, true, CS::Climb, false, false},
      {"climbObject", false, true, CS::Climb, false, false},
      {"climbObjectOh", true, false, CS::Climb, false, true},
      {"climbObjectOh", false, false, CS::Climb, false, true},
      {"climbObjectTop", true, true, CS::Climb, true, false},
      {"climbObjectTop", false, true, CS::Climb, true, false},
      {"climbObjectTopOh", true, true, CS::Climb, true, true},
      {"climbObjectTopOh", false, false, CS::Climb, true, true},
      {"climbWall", true, true, CS::Wall, true, false},
      {"climbWall", true, false, CS::Area, true, false},
      {"climbWall", false, true, CS::None, false, false},
      {"climbWall", false, false, CS::None, false, false},
      {"climbArea", true, true, CS::Area, false, false},
      {"climbArea", false, false, CS::Area, false, false},
      {"ClimbWall", true, true, CS::None, false, false},
      {"climbObjectTopOh2", true, true, CS::None, false, false},
      {"", false, true, CS::None, false, false},
  };
  for (const Row& r : rows) {
    // The same name stands in several rows, so the trace adds both flags to tell which row failed.
    SCOPED_TRACE(std::string(r.name) + (r.upward ? " up" : " down") + (r.grounded ? " grounded" : " in the air"));
    const HeroCtrl::ClimbContact c = HeroCtrl::climbContact(r.name, r.upward, r.grounded);
    EXPECT_EQ(c.state, r.state);
    EXPECT_EQ(c.top, r.top);
    EXPECT_EQ(c.overhang, r.overhang);
  }
}

// Turns the x axis about the vertical. The result is horizontal and of length 1, and a positive
// yaw swings it towards -z: 90 degrees gives (0, 0, -1).
glm::vec3 rightAfterYaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * glm::vec3(1, 0, 0);
}

// The limit is the same to both sides, so each sign is tried. The yaw cases stay 0.1 degrees off
// 60, because the rounding in a rotated vector could put an angle of exactly 60 on either side of
// the limit.
TEST(ClimbRules, TheHeroMustFaceTheObjectWithin60Degrees) {
  const glm::vec3 hero = rightAfterYaw(0.0f);
  struct Case {
    float yaw;
    bool faces;
  } cases[] = {{0, true},      {30, true},      {-59.9f, true}, {59.9f, true},
               {60.1f, false}, {-60.1f, false}, {90, false},    {180, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    EXPECT_EQ(HeroCtrl::facesClimbable(hero, rightAfterYaw(c.yaw)), c.faces);
  }
  // Exactly 60 degrees apart is refused: the vectors are built so that the angle is exact.
  EXPECT_FALSE(HeroCtrl::facesClimbable({1, 0, 0}, {0.5f, 0, std::sqrt(3.0f) / 2.0f}));
  // A tilted object counts by the whole angle between the axes, not by its yaw alone.
  const glm::vec3 tilted = glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 0, 1)) * glm::vec3(1, 0, 0);
  // The tilted axis is about (0.34, 0.94, 0). Its yaw is still 0, but the cosine 0.34 is below the
  // 0.5 of 60 degrees.
  EXPECT_FALSE(HeroCtrl::facesClimbable(hero, tilted));
}

TEST(ClimbRules, SmallAnglesAreMeasuredExactly) {
  // A corner turn ends at 0.01 degrees; an angle from acos of the dot product cannot tell
  // 0.005 degrees from 0 or 0.02 from 0.
  EXPECT_NEAR(HeroCtrl::angleBetween(rightAfterYaw(0.0f), rightAfterYaw(0.005f)), 0.005f, 1e-4f);
  // The cosine of 0.015 degrees is only about 3.4e-8 below 1, while floats just under 1 lie about
  // 6e-8 apart. An acos could therefore answer only 0 or about 0.02.
  EXPECT_NEAR(HeroCtrl::angleBetween(rightAfterYaw(0.0f), rightAfterYaw(0.015f)), 0.015f, 1e-4f);
  EXPECT_NEAR(HeroCtrl::angleBetween({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
  // The arguments need not be unit vectors: lengths 2 and 3 still give the plain angle.
  EXPECT_NEAR(HeroCtrl::angleBetween({2, 0, 0}, {-3, 0, 0}), 180.0f, 1e-4f);
  // A zero vector has no direction. The answer must be exactly 0, not the NaN that dividing by its
  // length would bring.
  EXPECT_EQ(HeroCtrl::angleBetween({0, 0, 0}, {1, 0, 0}), 0.0f);
}

TEST(ClimbRules, DistancesEqualToTwoDecimalsAreLeftAlone) {
  struct Case {
    float dist, desired;
    bool same;
  } cases[] = {{0.2f, 0.2f, true},    {0.204f, 0.2f, true},  {0.196f, 0.2f, true}, {0.2049f, 0.1951f, true},
               {0.206f, 0.2f, false}, {0.194f, 0.2f, false}, {2.12f, 2.12f, true}, {2.114f, 2.12f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dist << " vs " << c.desired);
    EXPECT_EQ(HeroCtrl::sameToTwoDecimals(c.dist, c.desired), c.same);
    // The step must be exactly 0 in the same cases, which gives the distance keeping a band in
    // which it rests instead of correcting forever.
    EXPECT_EQ(HeroCtrl::matchStep(c.dist, c.desired, 0.7f, 2.0f, 0.02f) == 0.0f, c.same);
  }
}

TEST(ClimbRules, DistanceKeepingRunsFastWhenFarAndSlowWhenNear) {
  // With the defaults (climbSpeed 0.7, smoothDistanceSpeed 2): 2.8 m/s beyond 0.1 off, else 0.525.
  struct Case {
    // perSecond has no sign: 0.5 and 0.0 both move towards 0.2 at 2.8. matchStep gives the size of
    // a step, not its direction.
    float dist, desired, perSecond;
  } cases[] = {{0.5f, 0.2f, 2.8f},    {0.0f, 0.2f, 2.8f},    {3.0f, 2.12f, 2.8f},
               {0.25f, 0.2f, 0.525f}, {0.15f, 0.2f, 0.525f}, {2.05f, 2.12f, 0.525f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dist << " towards " << c.desired);
    EXPECT_NEAR(HeroCtrl::matchStep(c.dist, c.desired, 0.7f, 2.0f, 0.02f) / 0.02f, c.perSecond, 1e-4f);
  }
  // The rates follow the settings: the far one grows and the near one shrinks with the smoothing.
  EXPECT_NEAR(HeroCtrl::matchStep(1.0f, 0.2f, 1.0f, 4.0f, 0.5f), 4.0f, 1e-5f);
  // The figures fit speed x smoothing x 2 when far (1 x 4 x 2 x 0.5 s = 4) and speed x 1.5 /
  // smoothing when near (1 x 1.5 / 4 x 0.5 s = 0.1875). Neither step is cut to the distance left,
  // which is 0.8 and 0.05 here.
  EXPECT_NEAR(HeroCtrl::matchStep(0.25f, 0.2f, 1.0f, 4.0f, 0.5f), 0.1875f, 1e-5f);
}

// x runs from the middle of the edge, positive to the right. The hang flag of a side sets in
// between 0.43 and 0.44 and stays on further out. letGo starts at 0.5 itself and does not tell the
// side, so a caller needs the hang flags for that.
TEST(ClimbRules, TheEndsOfAnEdge) {
  struct Case {
    float x;
    bool hangL, hangR, letGo;
  } cases[] = {{0.0f, false, false, false},  {0.43f, false, false, false},  {0.44f, false, true, false},
               {0.45f, false, true, false},  {0.4999f, false, true, false}, {0.5f, false, true, true},
               {0.7f, false, true, true},    {-0.43f, false, false, false}, {-0.44f, true, false, false},
               {-0.45f, true, false, false}, {-0.5f, true, false, true},    {-3.0f, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const HeroCtrl::EdgeEnd e = HeroCtrl::edgeEnd(c.x);
    EXPECT_EQ(e.hangL, c.hangL);
    EXPECT_EQ(e.hangR, c.hangR);
    EXPECT_EQ(e.letGo, c.letGo);
  }
}

// The flag picks which half of the cycle is the fast one, 0.9 against 0.3. Phase 0.5 already
// belongs to the second half for both values.
TEST(ClimbRules, ShimmyingIsFastInTheLeadingHalfOfEachCycle) {
  EXPECT_FLOAT_EQ(HeroCtrl::shimmySpeed(0.0f, true), 0.9f);
  EXPECT_FLOAT_EQ(HeroCtrl::shimmySpeed(0.49f, true), 0.9f);
  EXPECT_FLOAT_EQ(HeroCtrl::shimmySpeed(0.5f, true), 0.3f);
  EXPECT_FLOAT_EQ(HeroCtrl::shimmySpeed(0.49f, false), 0.3f);
  EXPECT_FLOAT_EQ(HeroCtrl::shimmySpeed(0.5f, false), 0.9f);
  EXPECT_FLOAT_EQ(HeroCtrl::shimmySpeed(0.99f, false), 0.9f);
}

TEST(ClimbRules, TheClimbToParameterByDirectionAndReach) {
  EXPECT_STREQ(HeroCtrl::climbToParameter(true, true), "Climb");
  EXPECT_STREQ(HeroCtrl::climbToParameter(true, false), "ClimbShort");
  EXPECT_STREQ(HeroCtrl::climbToParameter(false, true), "ClimbDown");
  EXPECT_STREQ(HeroCtrl::climbToParameter(false, false), "ClimbDownShort");
}

// The probe on the small hero, who has no climb controller: he probes but never enters the mode.
class ClimbProbe : public ::testing::Test {
 protected:
  ClimbProbe() { edgeA = edge("climbObject", {0, 3, 1}); }
  // A 4 m edge strip whose edge line runs along x at `line`, the strip below and behind it.
  kb::SceneObject* edge(const char* name, glm::vec3 line) {
    kb::SceneObject* o = rig.world.createObject(name);
    o->setLayer(9);
    o->transform().setPosition(line);
    auto& box = o->addComponent<kb::BoxCollider>();
    // With the centre below, the strip of edgeA fills x -2 to 2, y 2.9 to 3.0 and z 1.0 to 1.1.
    // The tests rely on these bounds.
    box.setSize({4, 0.1f, 0.1f});
    box.setCenter({0, -0.05f, 0.05f});
    rig.world.activate(*o);
    return o;
  }
  // Body and transform are set together so that they agree when the frame runs.
  void moveHeroTo(glm::vec3 p) {
    rig.rb->setPosition(p);
    rig.heroObj->transform().setPosition(p);
    rig.run(0.02f);
  }
  // One frame with the button down, then one with button and stick released, so that each call is
  // a press of its own.
  void climbWithStick(float v) {
    rig.input.setVirtualAxis("Vertical", v, kb::InputSource::Script);
    rig.input.setVirtualButton("Climb", true, kb::InputSource::Script);
    rig.run(0.02f);
    rig.input.setVirtualButton("Climb", false, kb::InputSource::Script);
    rig.input.setVirtualAxis("Vertical", 0.0f, kb::InputSource::Script);
    rig.run(0.02f);
  }
  hero_test::HeroRig rig;
  kb::SceneObject* edgeA = nullptr;
};

// The grab point belongs to the transform that was hit. At x 1.2 the hero is still under the same
// strip, so the point stays at x 0. The second edge has the same name but another transform, and
// that is enough for a new point.
TEST_F(ClimbProbe, TheSameObjectHitAgainKeepsItsFirstGrabPoint) {
  climbWithStick(1.0f);
  ASSERT_EQ(rig.ctrl->curT, &edgeA->transform());
  EXPECT_EQ(rig.ctrl->climbState, CS::Climb);
  EXPECT_TRUE(rig.ctrl->climbUp);
  EXPECT_FALSE(rig.ctrl->climbLong) << "0.38 m above the probe";
  const glm::vec3 first = rig.ctrl->nextPoint;
  EXPECT_NEAR(first.x, 0.0f, 0.01f);
  // 2.9 is the underside of the strip, not the edge line at 3.
  EXPECT_NEAR(first.y, 2.9f, 0.01f);

  moveHeroTo({1.2f, 0, 0});
  climbWithStick(1.0f);
  // Compared exactly: the point must be the stored one, not a new one close to it.
  EXPECT_EQ(rig.ctrl->nextPoint, first);

  // This strip spans x 4 to 8, clear of the first one, so the probe can meet only one of them.
  kb::SceneObject* edgeB = edge("climbObject", {6, 4, 1});
  moveHeroTo({6, 0, 0});
  climbWithStick(1.0f);
  EXPECT_EQ(rig.ctrl->curT, &edgeB->transform());
  EXPECT_NEAR(rig.ctrl->nextPoint.x, 6.0f, 0.01f);
  EXPECT_TRUE(rig.ctrl->climbLong) << "1.38 m above the probe";
}

// climbState tells what the probe found, not that the hero is climbing. The mode is baseState, and
// it stays Base with the body still dynamic.
TEST_F(ClimbProbe, WithoutAClimbControllerTheHeroStaysOnTheGroundAndFree) {
  climbWithStick(1.0f);
  EXPECT_EQ(rig.ctrl->climbState, CS::Climb);
  EXPECT_EQ(rig.ctrl->baseState, HeroCtrl::BaseState::Base);
  EXPECT_FALSE(rig.rb->isKinematic());
}

TEST_F(ClimbProbe, AnUnknownNameOrACentredStickFindsNoHold) {
  // The weak stick has to come first, while curT is still null: a hit leaves curT set after the
  // button is released.
  climbWithStick(0.2f);
  EXPECT_EQ(rig.ctrl->curT, nullptr);
  edgeA->setName("ledge");
  climbWithStick(1.0f);
  EXPECT_EQ(rig.ctrl->curT, &edgeA->transform()) << "the probe still hits it";
  // A set curT is therefore no proof of a hold; the state from the name decides.
  EXPECT_EQ(rig.ctrl->climbState, CS::None);
}

}  // namespace
