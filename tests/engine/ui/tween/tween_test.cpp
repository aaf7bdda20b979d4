/*
 * Runs tweens on one object by stepping the world frame by frame and looking at its transform
 * between steps. Arguments come as a list of named values, and a bad one throws. Completion is
 * seen through a callback counter or through an operation called by name, and Tween::count shows
 * whether a tween is still held. Times are checked on both sides of the expected end, because
 * frames come in steps of 1/60 s.
 */
#include "engine/ui/tween/tween.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/actions.h"
#include "engine/core/core.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 protected:
  // Advances the world by real seconds in whole frames. The tolerance absorbs rounding in the
  // accumulated clock, which could otherwise cost one more frame.
  void runFor(double seconds) {
    const double end = world.unscaledTime() + seconds;
    while (world.unscaledTime() + 1e-9 < end) world.frame(kFrame);
  }
  kb::World world;
  kb::SceneObject* obj = world.spawn("Dialog");
};

TEST_F(TweenTest, MoveToChangesOnlyTheGivenAxesAndEndsExactlyThere) {
  obj->transform().setPosition({1, 2, 3});
  int done = 0;
  kb::Tween::moveTo(
      *obj,
      {{"x", 11.0f}, {"time", 1.0f}, {"easetype", "linear"}, {"oncomplete", std::function<void()>([&] { ++done; })}});
  runFor(0.5);
  // Half way from 1 to 11 is 6. One frame moves 10 / 60, about 0.17, so the tolerance allows for a
  // frame of difference.
  EXPECT_NEAR(obj->transform().position().x, 6.0f, 0.2f);
  EXPECT_FLOAT_EQ(obj->transform().position().y, 2.0f);
  runFor(0.6);
  // Exact equality is intended: the last step must land on the end value even though 1.1 s
  // overshoots the duration.
  EXPECT_EQ(obj->transform().position(), glm::vec3(11, 2, 3));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(kb::Tween::count(*obj), 0);
}

TEST_F(TweenTest, MoveFromJumpsToTheGivenPlaceAtOnceAndComesBack) {
  kb::SceneObject* parent = world.spawn("Canvas");
  parent->transform().setPosition({100, 0, 0});
  obj->transform().setParent(&parent->transform(), false);
  obj->transform().setLocalPosition({0, 0, 0});
  // The given y is the start, and the place the object had before the call becomes the end. With
  // "islocal" both are relative to the parent, which is why the parent is moved off the origin.
  kb::Tween::moveFrom(*obj, {{"y", 720.0f}, {"time", 2.0f}, {"islocal", true}});
  EXPECT_EQ(obj->transform().localPosition(), glm::vec3(0, 720, 0));
  runFor(1.0);
  const float mid = obj->transform().localPosition().y;
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 720.0f);
  runFor(1.1);
  EXPECT_EQ(obj->transform().localPosition(), glm::vec3(0, 0, 0));
}

struct Spin {
  bool ignoreTimeScale;
  // A 2 s tween takes 2 / 0.5 = 4 real seconds when it follows the time scale, and 2 when it
  // ignores it.
  double doneAfter;  // real seconds at time scale 0.5
};
class TweenTimeScale : public TweenTest, public ::testing::WithParamInterface<Spin> {};

TEST_P(TweenTimeScale, RotateByTurnsAboutZAndFollowsOrIgnoresTheTimeScale) {
  world.setTimeScale(0.5f);
  int done = 0;
  kb::Tween::rotateBy(*obj, {{"z", 1.0f},
                             {"time", 2.0f},
                             {"easetype", "linear"},
                             {"ignoretimescale", GetParam().ignoreTimeScale},
                             {"oncomplete", std::function<void()>([&] { ++done; })}});
  runFor(GetParam().doneAfter / 2);
  // rotateBy counts in whole turns, so z = 1 is 360 degrees. The tolerance of 3 degrees is one
  // frame at the faster rate of 180 degrees per second.
  EXPECT_NEAR(obj->transform().localEulerAngles().z, 180.0f, 3.0f) << "half a turn half way";
  runFor(GetParam().doneAfter / 2 - 0.05);
  EXPECT_EQ(done, 0);
  runFor(0.1);
  EXPECT_EQ(done, 1);
}
INSTANTIATE_TEST_SUITE_P(Spins, TweenTimeScale, ::testing::Values(Spin{true, 2.0}, Spin{false, 4.0}));

struct Hider : kb::Behaviour {
  void hideObject() { object().setActive(false); }
};

TEST_F(TweenTest, OnCompleteByNameCallsTheOperationOnTheObject) {
  kb::TypeRegistry::instance().add<Hider>("Hider");
  kb::Actions::instance().add<Hider>("Hider", "hideObject", &Hider::hideObject);
  obj->addComponent<Hider>();
  kb::Tween::moveTo(*obj, {{"x", -2560.0f}, {"time", 1.25f}, {"oncomplete", "hideObject"}});
  // Stops 0.05 s short of the 1.25 s duration, and the next run passes it.
  runFor(1.2);
  EXPECT_TRUE(obj->activeSelf());
  runFor(0.1);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_FLOAT_EQ(obj->transform().position().x, -2560.0f);
  // Actions is shared by the whole process, so the operation is taken out again to keep it from
  // reaching other tests.
  kb::Actions::instance().remove("Hider.hideObject");
}

TEST_F(TweenTest, DeactivatingTheObjectDropsItsTweensUncompleted) {
  int done = 0;
  kb::Tween::moveTo(*obj, {{"x", 5.0f}, {"time", 1.0f}, {"oncomplete", std::function<void()>([&] { ++done; })}});
  runFor(0.3);
  obj->setActive(false);
  // No frame runs between the two calls, so even a brief deactivation must drop the tween.
  obj->setActive(true);
  runFor(1.0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(kb::Tween::count(*obj), 0);
}

TEST_F(TweenTest, DelayHoldsTheStart) {
  kb::Tween::moveTo(*obj, {{"x", 10.0f}, {"time", 0.5f}, {"delay", 1.0f}});
  runFor(0.9);
  EXPECT_FLOAT_EQ(obj->transform().position().x, 0.0f);
  // 1.6 s in total, past the delay of 1.0 plus the duration of 0.5.
  runFor(0.7);
  EXPECT_FLOAT_EQ(obj->transform().position().x, 10.0f);
}

TEST_F(TweenTest, BadArgumentsAreRejectedBeforeAnythingMoves) {
  // The three cases are an unknown name, a value of the wrong type and an unknown curve. Each must
  // throw without leaving a tween behind.
  EXPECT_THROW(kb::Tween::moveTo(*obj, {{"speed", 3.0f}}), std::invalid_argument);
  EXPECT_THROW(kb::Tween::moveTo(*obj, {{"time", "long"}}), std::invalid_argument);
  EXPECT_THROW(kb::Tween::moveTo(*obj, {{"x", 1.0f}, {"easetype", "bouncy"}}), std::invalid_argument);
  EXPECT_EQ(kb::Tween::count(*obj), 0);
}

TEST(TweenEase, CurvesStartAtZeroEndAtOneAndRise) {
  for (const char* e : {"linear", "easeInQuad", "easeOutQuad", "easeInOutQuad", "easeOutExpo"}) {
    EXPECT_NEAR(kb::Tween::ease(e, 0.0f), 0.0f, 1e-6f) << e;
    EXPECT_NEAR(kb::Tween::ease(e, 1.0f), 1.0f, 1e-6f) << e;
    EXPECT_LT(kb::Tween::ease(e, 0.3f), kb::Tween::ease(e, 0.6f)) << e;
  }
}

}  // namespace
