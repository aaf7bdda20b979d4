/*
 * Checks that an ObjectiveIndicator follows its target with an offset and fades its images out
 * before deactivating its object. The fade runs in game time, while the tests step the world in
 * real time, so durations are converted by the time scale. Further cases interrupt a fade, restart
 * it, or give it no duration.
 */
#include "engine/ui/minimap/objective_indicator.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/image.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ObjectiveIndicatorTest : public ::testing::Test {
 protected:
  // Steps whole frames until the unscaled clock has advanced by the given real seconds. The small
  // tolerance keeps rounding in the summed frame times from adding an extra frame.
  void runFor(double seconds) {
    const double end = world.unscaledTime() + seconds;
    while (world.unscaledTime() + 1e-9 < end) world.frame(kFrame);
  }
  kb::World world;
  kb::SceneObject* guard = world.spawn("Guard");
  kb::SceneObject* mark = world.spawn("Objective");
  kb::SceneObject* arrow = world.spawn("Arrow", mark);
  kb::Image& image = mark->addComponent<kb::Image>();
  kb::Image& arrowImage = arrow->addComponent<kb::Image>();
  kb::ObjectiveIndicator& indicator = mark->addComponent<kb::ObjectiveIndicator>();
};

TEST_F(ObjectiveIndicatorTest, StaysOverItsTarget) {
  indicator.target = &guard->transform();
  indicator.offset = {0, 3, 0};
  guard->transform().setPosition({7, 0, -2});
  world.frame(kFrame);
  EXPECT_EQ(mark->transform().position(), glm::vec3(7, 3, -2));
}

struct Fade {
  float timeScale;
  float seconds;
  // Equals seconds / timeScale / 2: a 0.6 s fade at scale 0.5 takes 1.2 s of real time, so 0.6
  // here.
  double realHalf;  // real seconds to reach about half the alpha
};
class ObjectiveIndicatorFade : public ObjectiveIndicatorTest, public ::testing::WithParamInterface<Fade> {};

TEST_P(ObjectiveIndicatorFade, FadesOverGameTimeThenDeactivates) {
  const Fade c = GetParam();
  world.setTimeScale(c.timeScale);
  image.color.a = 0.8f;
  world.frame(kFrame);
  indicator.fadeOut(c.seconds);
  EXPECT_TRUE(indicator.isFading());
  runFor(c.realHalf);
  EXPECT_NEAR(indicator.alpha(), 0.5f, 0.05f);
  // The indicator's alpha multiplies what each image had: 0.8 * 0.5 = 0.4 here, and 1 * 0.5 = 0.5
  // for the child's arrow.
  EXPECT_NEAR(image.color.a, 0.4f, 0.05f);  // relative to its own alpha
  EXPECT_NEAR(arrowImage.color.a, 0.5f, 0.05f);
  EXPECT_TRUE(mark->activeSelf());
  // The margin is two frames of game time. At scale 0.1 that is 20 real frames, hence the
  // division.
  runFor(c.realHalf + 2 * kFrame / c.timeScale);
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_FLOAT_EQ(image.color.a, 0.0f);
  EXPECT_FALSE(indicator.isFading());
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectiveIndicatorFade,
                         ::testing::Values(Fade{1.0f, 1.2f, 0.6}, Fade{0.5f, 0.6f, 0.6}, Fade{0.1f, 0.1f, 0.5}),
                         [](const ::testing::TestParamInfo<Fade>& i) {
                           // Test names may not contain a dot, so 0.5 becomes "TimeScale5Tenths".
                           return "TimeScale" + std::to_string(static_cast<int>(i.param.timeScale * 10)) + "Tenths";
                         });

TEST_F(ObjectiveIndicatorTest, DeactivatingMidFadeStopsItAndAFreshFadeFinishesTheJob) {
  world.frame(kFrame);
  indicator.fadeOut(1.0f);
  runFor(0.5);
  mark->setActive(false);
  EXPECT_FALSE(indicator.isFading());
  const float kept = indicator.alpha();
  mark->setActive(true);
  runFor(0.2);
  // Reactivating neither resumes the old fade nor restores the alpha.
  EXPECT_FLOAT_EQ(indicator.alpha(), kept);
  indicator.fadeOut(0.2f);
  runFor(0.3);
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_FLOAT_EQ(image.color.a, 0.0f);
}

TEST_F(ObjectiveIndicatorTest, ZeroSecondsDeactivatesAtOnce) {
  indicator.fadeOut(0.0f);
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_FLOAT_EQ(image.color.a, 0.0f);
}

TEST_F(ObjectiveIndicatorTest, ASecondFadeContinuesFromTheCurrentAlpha) {
  world.frame(kFrame);
  indicator.fadeOut(1.0f);
  runFor(0.5);
  const float mid = indicator.alpha();
  indicator.fadeOut(1.0f);
  world.frame(kFrame);
  // Restarting must not jump back to full alpha.
  EXPECT_LE(indicator.alpha(), mid);
  runFor(0.5);
  EXPECT_TRUE(mark->activeSelf());
  // Half of the second fade halves the alpha it started from, so about 0.5 becomes about 0.25.
  EXPECT_NEAR(indicator.alpha(), mid * 0.5f, 0.05f);
  runFor(0.6);
  EXPECT_FALSE(mark->activeSelf());
}

}  // namespace
