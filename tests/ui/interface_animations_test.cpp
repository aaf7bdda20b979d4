// The interface animations in worlds built in code.
#include <set>

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween/tween.h"
#include "ui/animated_logo.h"
#include "ui/arrow_animations.h"
#include "ui/bright_up.h"
#include "ui/button_animation.h"
#include "ui/dialog_animation.h"
#include "ui/disable_me.h"
#include "ui/level_animation.h"
#include "ui/scene_chain.h"

namespace {

// Sixty frames a second, the step runFor takes unless told otherwise: 0.2 s is 12 of these frames.
constexpr float kFrame = 1.0f / 60.0f;

// World time moves only when a test calls world.frame, so timings here do not depend on how fast
// the machine is. GoogleTest makes a new fixture for each test, and with it a new world.
class AnimationsTest : public ::testing::Test {
 protected:
  // Runs once per test against one process-wide registry, so the registration has to bear being
  // repeated.
  AnimationsTest() { registerSceneChainTypes(kb::TypeRegistry::instance()); }
  // Seconds are counted on the unscaled clock: at time scale 0.5, runFor(0.3) gives the components
  // only 0.15 s of scaled time.
  void runFor(double seconds, float frame = kFrame) {
    // Whole frames are run, so the end can be passed by up to one frame. The 1e-9 in the loop
    // keeps a rounding error in the summed time from adding a frame.
    const double end = world.unscaledTime() + seconds;
    while (world.unscaledTime() + 1e-9 < end) world.frame(frame);
  }
  kb::World world;
};

TEST_F(AnimationsTest, ArrowsShowOneChildAtATimeInOrderAndRestartWhenEnabledAgain) {
  kb::SceneObject* root = world.createObject("Arrows");
  // The children start switched off, so the "100" seen below has to come from the component.
  for (int i = 0; i < 3; ++i) world.createObject("A" + std::to_string(i), root)->setActive(false);
  root->addComponent<ArrowAnimations>();
  world.activate(*root);
  // One digit per child in sibling order: "010" means that only the second is on.
  auto shown = [&] {
    std::string s;
    for (kb::Transform* c : root->transform().children()) s += c->object().activeSelf() ? '1' : '0';
    return s;
  };
  // Sampled before any frame has run: the first child must appear on enabling, not one step later.
  std::vector<std::string> seen{shown()};
  for (int i = 0; i < 4; ++i) {
    runFor(0.2);
    seen.push_back(shown());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"100", "010", "001", "100", "010"}));
  root->setActive(false);
  root->setActive(true);
  EXPECT_EQ(root->getComponent<ArrowAnimations>()->currentIndex, 0);
  EXPECT_EQ(shown(), "110") << "child 1 was left on; the cycle restarts at child 0";
  // One step ends the overlap: child 0 goes off while child 1 stays on.
  runFor(0.2);
  EXPECT_EQ(shown(), "010");
}

TEST_F(AnimationsTest, ArrowsWithOneChildKeepItShown) {
  kb::SceneObject* root = world.createObject("Arrows");
  kb::SceneObject* only = world.createObject("A0", root);
  root->addComponent<ArrowAnimations>();
  world.activate(*root);
  // The child after the only one is that same child, so a step that showed the next and then hid
  // the previous would leave nothing visible.
  for (int i = 0; i < 5; ++i) {
    runFor(0.2);
    EXPECT_TRUE(only->activeSelf()) << "step " << i;
  }
}

TEST_F(AnimationsTest, ArrowStepsAreSlowedWithTheTimeScale) {
  kb::SceneObject* root = world.createObject("Arrows");
  for (int i = 0; i < 2; ++i) world.createObject("A" + std::to_string(i), root);
  auto& arrows = root->addComponent<ArrowAnimations>();
  world.activate(*root);
  world.setTimeScale(0.5f);
  // At half speed 0.3 s counts as 0.15 s, too short for a step; the next 0.15 s brings the total
  // to 0.225 s, enough for one.
  runFor(0.3);
  EXPECT_EQ(arrows.currentIndex, 0);
  runFor(0.15);
  EXPECT_EQ(arrows.currentIndex, 1);
}

struct FadeCase {
  float frame;      // real seconds per frame
  float timeScale;  // the level-end slow motion must not stretch the fade
};
// The body runs once for each FadeCase listed in the FrameRates suite below, each time in a new
// world.
class BrightUpFade : public AnimationsTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(BrightUpFade, LastsOnePointSevenSecondsWhateverTheFrameRate) {
  const FadeCase c = GetParam();
  world.setTimeScale(c.timeScale);
  kb::SceneObject* cover = world.createObject("FadeIn");
  auto& image = cover->addComponent<kb::Image>();
  cover->addComponent<BrightUp>();
  world.activate(*cover);
  world.frame(c.frame);
  EXPECT_FLOAT_EQ(image.color.a, 1.0f) << "the first frame shows the cover whole";
  // Negative means not seen yet; a moment that never comes stays at -1 and fails the comparison at
  // the end.
  double halfway = -1.0, gone = -1.0;
  // The limit of 1000 frames, about 16.7 s at 60 a second, ends the loop if the cover never
  // disappears.
  for (int i = 0; i < 1000 && gone < 0.0; ++i) {
    world.frame(c.frame);
    // Once half opacity is seen, the left-hand test stops any further read of image, whose
    // component dies with the cover.
    if (halfway < 0.0 && image.color.a <= 0.5f) halfway = world.unscaledTime();
    if (!world.find("FadeIn")) gone = world.unscaledTime();
  }
  // Opacity falls 150/255 a second: half of it in 0.85 s, all of it in 1.7 s after the first frame.
  const double first = c.frame;
  // A threshold is only noticed at the end of a frame, hence one frame of tolerance. With 0.2 s
  // frames, half opacity is seen 1.0 s after the first frame instead of 0.85 s.
  EXPECT_NEAR(halfway - first, 0.85, c.frame + 1e-4) << c.frame;
  EXPECT_NEAR(gone - first, 1.7, c.frame + 1e-4) << c.frame;
}
INSTANTIATE_TEST_SUITE_P(FrameRates, BrightUpFade,
                         ::testing::Values(FadeCase{1.0f / 60, 1.0f}, FadeCase{0.1f, 1.0f}, FadeCase{0.2f, 1.0f},
                                           FadeCase{1.0f / 60, 0.5f}));

TEST_F(AnimationsTest, BrightUpKeptOnlySwitchesItsImageOff) {
  kb::SceneObject* cover = world.createObject("FadeIn");
  auto& image = cover->addComponent<kb::Image>();
  cover->addComponent<BrightUp>().isDestroyed = false;
  world.activate(*cover);
  // The first frame leaves the cover whole and the 1.7 s fade takes 102 more, so 104 frames leave
  // one to spare.
  for (int i = 0; i < 104; ++i) world.frame(kFrame);
  ASSERT_NE(world.find("FadeIn"), nullptr);
  EXPECT_FALSE(image.enabled());
}

TEST_F(AnimationsTest, DisableMeDeactivatingOnlyStartsANewCountdownOnEachEnabling) {
  kb::SceneObject* o = world.createObject("Popup");
  auto& d = o->addComponent<DisableMe>();
  d.destroy = false;
  d.time = 2.0f;
  world.activate(*o);
  runFor(1.95);
  EXPECT_TRUE(o->activeSelf());
  runFor(0.1);
  EXPECT_FALSE(o->activeSelf());
  // Enabled again at about 2.05 s of world time, so the 2 s must count from here: still shown
  // after 1.95 s, hidden after 2.05 s.
  o->setActive(true);
  runFor(1.95);
  EXPECT_TRUE(o->activeSelf()) << "a fresh 2 s";
  runFor(0.1);
  EXPECT_FALSE(o->activeSelf());
}

TEST_F(AnimationsTest, DisableMeDestroysByDefault) {
  kb::SceneObject* o = world.createObject("Popup");
  o->addComponent<DisableMe>();
  world.activate(*o);
  runFor(2.1);
  // Looked up by name, because o must not be used once the object is destroyed.
  EXPECT_EQ(world.find("Popup"), nullptr);
}

TEST_F(AnimationsTest, ButtonSpinIgnoresTheTimeScaleAndEndsUpright) {
  kb::SceneObject* b = world.createObject("PlayButton");
  b->addComponent<ButtonAnimation>();
  world.setTimeScale(0.5f);
  world.activate(*b);
  runFor(1.0);
  EXPECT_GT(std::abs(b->transform().eulerAngles().z - 0.0f), 10.0f) << "turning";
  // In total 2.05 real seconds, but only 1.025 scaled ones: a spin on the scaled clock would still
  // be turning here.
  runFor(1.05);
  EXPECT_NEAR(glm::length(b->transform().eulerAngles() - glm::vec3(0.0f)), 0.0f, 1e-3f);
  EXPECT_EQ(kb::Tween::count(*b), 0) << "done after 2 real seconds at half speed";
}

TEST_F(AnimationsTest, DialogSlidesInFromAnEdgeAndOutAgainThenHides) {
  kb::SceneObject* screen = world.createObject("Canvas");
  kb::SceneObject* dialog = world.createObject("Dialog", screen);
  dialog->addComponent<DialogAnimation>();
  world.activate(*screen);
  const glm::vec3 start = dialog->transform().localPosition();
  // Positions are measured from the screen's centre, so an edge lies at half the size: 640 across
  // or 360 up or down.
  EXPECT_TRUE(std::abs(start.x) == 640.0f || std::abs(start.y) == 360.0f) << "starts on an edge of a 1280x720 screen";
  runFor(2.05);
  EXPECT_EQ(dialog->transform().localPosition(), glm::vec3(0.0f));
  dialog->getComponent<DialogAnimation>()->exitAnimation();
  runFor(1.2);
  EXPECT_TRUE(dialog->activeSelf());
  runFor(0.1);
  EXPECT_FALSE(dialog->activeSelf());
  const glm::vec3 end = dialog->transform().localPosition();
  // Three times the edge distance: 3 x 640 = 1920 and 3 x 360 = 1080.
  EXPECT_TRUE(std::abs(end.x) >= 1920.0f || std::abs(end.y) >= 1080.0f) << "well off screen";
}

TEST_F(AnimationsTest, DialogPicksItsEdgeAnewOnEveryEnabling) {
  kb::SceneObject* screen = world.createObject("Canvas");
  kb::SceneObject* dialog = world.createObject("Dialog", screen);
  dialog->addComponent<DialogAnimation>();
  world.activate(*screen);
  // The set drops repeated positions, so its size is the number of different edges seen. With
  // even, independent picks, 24 tries would miss an edge about 0.4% of the time.
  std::set<std::pair<float, float>> starts;
  for (int i = 0; i < 24; ++i) {
    dialog->setActive(false);
    dialog->setActive(true);
    starts.insert({dialog->transform().localPosition().x, dialog->transform().localPosition().y});
  }
  EXPECT_EQ(starts.size(), 4u) << "all four edges come up";
}

TEST_F(AnimationsTest, LevelTilePulsesThroughFourStepsAndIsSlowedWithTheTimeScale) {
  // The vector owns the sprites and the component gets raw pointers. They stay blank, since only
  // their addresses are compared.
  std::vector<std::unique_ptr<kb::Sprite>> frames(3);
  for (auto& f : frames) f = std::make_unique<kb::Sprite>();
  kb::SceneObject* tile = world.createObject("Tile");
  auto& rt = tile->addComponent<kb::RectTransform>();
  auto& image = tile->addComponent<kb::Image>();
  auto& anim = tile->addComponent<LevelAnimation>();
  anim.animations = {frames[0].get(), frames[1].get(), frames[2].get()};
  world.activate(*tile);
  struct Step {
    glm::vec2 size;
    int frame;
  };
  // Four steps share three sprites, 0, 1, 2, 1; the fifth row is the first again and proves the
  // wrap. Each row is checked before its 0.15 s passes.
  const std::vector<Step> steps = {{{52, 36}, 0}, {{76, 46}, 1}, {{90, 56}, 2}, {{76, 46}, 1}, {{52, 36}, 0}};
  for (const Step& s : steps) {
    EXPECT_EQ(rt.sizeDelta, s.size);
    EXPECT_EQ(image.sprite, frames[static_cast<std::size_t>(s.frame)].get());
    runFor(0.15);
  }
  world.setTimeScale(0.5f);
  // Five steps have passed, so the tile is on the second row again, and 0.2 s at half speed adds
  // only 0.1 s.
  const glm::vec2 before = rt.sizeDelta;
  runFor(0.2);
  EXPECT_EQ(rt.sizeDelta, before) << "a 0.15 s step takes 0.3 s at half speed";
}

TEST_F(AnimationsTest, AnimatedLogoWithoutLoopPlaysThreeTimesThenItsFirstFrameAndHides) {
  std::vector<std::unique_ptr<kb::Sprite>> frames(3);
  for (auto& f : frames) f = std::make_unique<kb::Sprite>();
  kb::SceneObject* logo = world.createObject("Logo");
  auto& image = logo->addComponent<kb::Image>();
  auto& anim = logo->addComponent<AnimatedLogo>();
  anim.isLoop = false;
  for (auto& f : frames) anim.ninjaFrames.push_back(f.get());
  world.activate(*logo);
  // Only changes of sprite are recorded, starting with the one set on activation, so the list does
  // not depend on how many frames each is held.
  std::vector<const kb::Sprite*> shown{image.sprite};
  while (logo->activeSelf() && world.unscaledTime() < 5.0) {
    world.frame(kFrame);
    if (image.sprite != shown.back()) shown.push_back(image.sprite);
  }
  const kb::Sprite* a = frames[0].get();
  const kb::Sprite* b = frames[1].get();
  const kb::Sprite* c = frames[2].get();
  EXPECT_EQ(shown, (std::vector<const kb::Sprite*>{a, b, c, a, b, c, a, b, c, a}));
  EXPECT_FALSE(logo->activeSelf());
  EXPECT_NEAR(world.unscaledTime(), 1.0, 0.03) << "ten frames of 0.1 s: three sequences and the first frame";
  EXPECT_EQ(image.sprite, frames[0].get());
  EXPECT_EQ(anim.counter, -1);
}

}  // namespace
