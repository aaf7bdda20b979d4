// The menu priest walks to his mark, switches the background on the way and gives his blessing.
#include "ui/priest_menu_controller.h"

#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_player.h"
#include "engine/core/core.h"
#include "ui/main_menus.h"

namespace {

// Sixtieth-of-a-second steps, so at a speed of 1 the priest covers about 0.017 in a frame.
constexpr float kFrame = 1.0f / 60.0f;

// The priest starts 5 units from a target at the origin, on an otherwise empty stage. At the
// fixture's speed of 1 the seconds run and the units walked are the same number, which is where
// the times in the tests come from.
class PriestTest : public ::testing::Test {
 protected:
  PriestTest() {
    for (auto* c : {&walking, &dua}) {
      c->frameCount = 31;
      c->loop = true;
    }
    walking.clipName = "walking";
    dua.clipName = "dua";
    kb::SceneObject* menuObject = world.createObject("Menu");
    menu = &menuObject->addComponent<MainMenus>();
    menu->setEnabled(false);  // only its object's children matter here
    // The fillers are created first, so Backgrounds is the ninth child made under the menu, after
    // indexes 0 to 7.
    for (int i = 0; i < 8; ++i) world.createObject("Part" + std::to_string(i), menuObject);
    kb::SceneObject* backgrounds = world.createObject("Backgrounds", menuObject);
    day = world.createObject("Day", backgrounds);
    dusk = world.createObject("Dusk", backgrounds);
    dusk->setActive(false);
    target = world.createObject("Target");
    target->transform().setPosition({0, 0, 0});
    for (auto** e : {&glow, &sparkle}) {
      *e = world.createObject("Effect");
      (*e)->setActive(false);
    }
    priestObject = world.createObject("Priest");
    priestObject->transform().setPosition({-5, 0, 0});
    clips = &priestObject->addComponent<kb::ClipPlayer>();
    clips->addClip(&walking);
    clips->addClip(&dua);
    priest = &priestObject->addComponent<PriestMenuController>();
    priest->target = target;
    priest->speed = 1.0f;
    priest->mMainMenu = menu;
    priest->animations = {glow, sparkle};
    // Objects are activated only once the fields are set, and the priest comes last, after
    // everything he refers to.
    world.activate(*menuObject);
    world.activate(*target);
    world.activate(*glow);
    world.activate(*sparkle);
    world.activate(*priestObject);
    clips->play("walking");
  }
  // Steps whole frames, so it may end up to a frame past t; a time already reached runs none.
  void runUntil(double t) {
    while (world.unscaledTime() + 1e-9 < t) world.frame(kFrame);
  }
  // The target sits at the origin, so the length of his position is the distance left.
  float distance() const { return glm::length(priestObject->transform().position()); }

  // The clips are declared before the world and so destroyed after it; the player was given
  // pointers to them.
  kb::AnimationClip walking, dua;
  kb::World world;
  MainMenus* menu = nullptr;
  kb::SceneObject *day = nullptr, *dusk = nullptr, *target = nullptr, *glow = nullptr, *sparkle = nullptr;
  kb::SceneObject* priestObject = nullptr;
  kb::ClipPlayer* clips = nullptr;
  PriestMenuController* priest = nullptr;
};

TEST_F(PriestTest, WalksAtHisSpeedSwitchesTheBackgroundNearTheMarkAndStopsWithinOne) {
  runUntil(2.0);
  EXPECT_NEAR(distance(), 3.0f, 0.05f);
  EXPECT_TRUE(day->activeSelf());
  runUntil(3.8);  // 1.2 from the mark
  EXPECT_TRUE(priest->isBGVisible);
  EXPECT_FALSE(day->activeSelf());
  EXPECT_TRUE(dusk->activeSelf());
  EXPECT_FALSE(priest->isStopWalking);
  runUntil(4.1);
  EXPECT_LE(distance(), 1.0f);
  // The first frame within 1 can't be more than one step inside it, so he stops at about 0.98 or
  // further out.
  EXPECT_GT(distance(), 0.95f) << "he stops as soon as he is within 1";
  EXPECT_TRUE(priest->isStopWalking);
  EXPECT_TRUE(clips->isPlaying("dua")) << "cross-fading to the blessing";
}

TEST_F(PriestTest, TheTwoBlessingEffectsComeThreeAndFiveSecondsAfterHeArrives) {
  while (!priest->isStopWalking && world.unscaledTime() < 10) world.frame(kFrame);
  // The arrival is measured from the frame that sets isStopWalking, and the loop gives up at 10 s
  // if he never gets there.
  const double arrived = world.unscaledTime();
  runUntil(arrived + 2.95);
  EXPECT_FALSE(glow->activeSelf());
  runUntil(arrived + 3.05);
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_FALSE(sparkle->activeSelf());
  runUntil(arrived + 5.05);
  EXPECT_TRUE(sparkle->activeSelf());
  const glm::vec3 where = priestObject->transform().position();
  runUntil(arrived + 8.0);
  EXPECT_EQ(priestObject->transform().position(), where) << "he stays at his mark";
}

TEST_F(PriestTest, AFastPriestNeverOvershootsTheMark) {
  // One frame at this speed would cover about 16.7 units, over three times the 5 to go.
  priest->speed = 1000.0f;
  world.frame(kFrame);
  EXPECT_EQ(priestObject->transform().position(), glm::vec3(0.0f));
}

}  // namespace
