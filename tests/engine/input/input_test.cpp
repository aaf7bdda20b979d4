/*
 * Feeds raw key, pad, mouse, touch and virtual events to an Input, runs whole World frames and
 * checks the button, axis and touch state that results. The usual order is event, frame, check,
 * and a check after a frame reads the state which that frame left. A probe behaviour asks for the
 * same button from the physics step and from the per-frame update, because the two can see one
 * press in different frames. Frame lengths are picked against a 0.02 s physics step whose
 * remainder carries over, so a first frame of 0.005 runs no step and one of 0.06 runs three.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

namespace kb {
namespace {

// Records what the physics steps and the per-frame update saw of the "Jump" button.
class JumpProbe : public Behaviour {
 public:
  // Must be set before the first frame, since both hooks dereference it without a check.
  Input* input = nullptr;
  std::vector<bool> fixedSaw, updateSaw;
  void fixedUpdate() override { fixedSaw.push_back(input->getButtonDown("Jump")); }
  void update() override { updateSaw.push_back(input->getButtonDown("Jump")); }
};

class InputFixture : public ::testing::Test {
 protected:
  // Installing the input into the world is what lets world.frame() drive it; the tests never
  // update the Input themselves.
  void SetUp() override {
    input.install(world);
    InputBindings b;
    b.buttons.push_back({"Jump", {"Space"}, {"a"}});
    // Positive keys come first, then negative keys, the pad axis, whether that axis is inverted,
    // and its dead zone. D therefore gives +1 and Left gives -1, while the inverted "lefty" below
    // turns a stick value of 1 into -1.
    b.axes.push_back({"Horizontal", {"D", "Right"}, {"A", "Left"}, "leftx", false, 0.2f});
    b.axes.push_back({"Vertical", {"W"}, {"S"}, "lefty", true, 0.2f});
    b.back = {"back", {"Escape", "Backspace"}, {"back"}};
    input.setBindings(b);
    probe = &world.spawn("probe")->addComponent<JumpProbe>();
    probe->input = &input;
  }
  void clearProbe() {
    probe->fixedSaw.clear();
    probe->updateSaw.clear();
  }

  // Members are destroyed in reverse order, so the input goes before the world it was installed
  // into. The probe is a plain pointer to a component that the test never deletes.
  World world;
  Input input;
  JumpProbe* probe = nullptr;
};

TEST_F(InputFixture, PressInAFrameWithoutPhysicsStepReachesTheNextPhysicsStep) {
  world.frame(0.005f);  // settle onStart; no physics step yet
  // Drops the entries of the settling frame, so that the vectors below hold only what follows the
  // key press.
  clearProbe();
  input.keyDown("Space");
  world.frame(0.005f);  // accumulator 0.010: no step
  EXPECT_EQ(world.lastFixedSteps(), 0);
  EXPECT_EQ(probe->updateSaw, std::vector<bool>{true});
  EXPECT_TRUE(probe->fixedSaw.empty());
  input.keyUp("Space");
  world.frame(0.03f);  // accumulator 0.040: two steps
  EXPECT_EQ(world.lastFixedSteps(), 2);
  // The press was made in a frame without a step, and the key is already up again, yet both steps
  // of this frame must report it. The update reported it one frame earlier and now reads false.
  EXPECT_EQ(probe->fixedSaw, (std::vector<bool>{true, true})) << "the lost press is mended";
  EXPECT_EQ(probe->updateSaw, (std::vector<bool>{true, false})) << "per-frame readers see it once";
  world.frame(0.04f);
  EXPECT_EQ(probe->fixedSaw, (std::vector<bool>{true, true, false, false}));
}

TEST_F(InputFixture, PressIsSeenByEveryPhysicsStepOfItsFrameAndNoLater) {
  world.frame(0.02f);
  clearProbe();
  input.keyDown("Space");
  world.frame(0.06f);  // three steps
  EXPECT_EQ(probe->fixedSaw, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(probe->updateSaw, std::vector<bool>{true});
  world.frame(0.02f);
  EXPECT_EQ(probe->fixedSaw.back(), false);
  EXPECT_EQ(probe->updateSaw.back(), false);
  EXPECT_TRUE(input.getButton("Jump")) << "still held";
}

// Two ways of miscounting presses: a repeated keyDown without a keyUp between must not start a new
// press, and a down and up inside one frame must not vanish. After such a tap getButtonDown is
// true although getButton is already false.
TEST_F(InputFixture, HeldKeyRepeatIsNotANewPressAndQuickTapStillCounts) {
  input.keyDown("Space");
  world.frame(0.02f);
  EXPECT_TRUE(input.getButtonDown("Jump"));
  input.keyDown("Space");  // auto-repeat
  world.frame(0.02f);
  EXPECT_FALSE(input.getButtonDown("Jump"));
  EXPECT_TRUE(input.getButton("Jump"));
  input.keyUp("Space");
  world.frame(0.02f);
  EXPECT_TRUE(input.getButtonUp("Jump"));
  EXPECT_FALSE(input.getButton("Jump"));

  input.keyDown("Space");  // down and up between two frames
  input.keyUp("Space");
  world.frame(0.02f);
  EXPECT_TRUE(input.getButtonDown("Jump"));
  EXPECT_FALSE(input.getButton("Jump"));
}

// A button is held while at least one of its sources is held. Letting go of the pad while the key
// is down is therefore no release, and getButtonUp has to stay false.
TEST_F(InputFixture, SourcesOfOneButtonCombine) {
  input.gamepadButton("a", true);
  world.frame(0.02f);
  EXPECT_TRUE(input.getButtonDown("Jump"));
  input.keyDown("Space");  // already held through the pad: no new press
  world.frame(0.02f);
  EXPECT_TRUE(input.getButton("Jump"));
  input.gamepadButton("a", false);
  world.frame(0.02f);
  EXPECT_TRUE(input.getButton("Jump")) << "the key still holds it";
  EXPECT_FALSE(input.getButtonUp("Jump"));
  input.setVirtualButton("Punch", true);  // virtual buttons need no binding
  world.frame(0.02f);
  EXPECT_TRUE(input.getButtonDown("Punch"));
  // A name that is neither bound nor set reads as not pressed; asking for it is no error.
  EXPECT_FALSE(input.getButtonDown("Kick"));
}

TEST_F(InputFixture, VirtualButtonSetDuringAFrameCountsForThatFrameAndTheNextPhysicsStep) {
  world.frame(0.02f);
  // As engine/ui does in step 1 after Input, or a behaviour does in update: the current frame.
  class Presser : public Behaviour {
   public:
    Input* input = nullptr;
    bool fired = false;
    // Fires once only. Physics steps run before update within a frame, so a press made here comes
    // too late for this frame's step and has to be kept for the next one.
    void update() override {
      if (!fired) input->setVirtualButton("Jump", true);
      fired = true;
    }
  };
  auto& presser = world.spawn("presser")->addComponent<Presser>();
  presser.input = &input;
  clearProbe();
  world.frame(0.02f);  // probe's update ran before presser's in this frame
  world.frame(0.02f);
  // Each 0.02 frame runs exactly one step, so index 0 is the frame of the press and index 1 the
  // frame after it.
  ASSERT_EQ(probe->fixedSaw.size(), 2u);
  EXPECT_FALSE(probe->fixedSaw[0]);
  EXPECT_TRUE(probe->fixedSaw[1]) << "the next physics step sees a press made after the steps";
  EXPECT_FALSE(probe->updateSaw[1]);
}

TEST_F(InputFixture, BackKeyActsOncePerPress) {
  input.keyDown("Escape");
  world.frame(0.02f);
  EXPECT_TRUE(input.backKeyDown());
  for (int i = 0; i < 3; ++i) {
    input.keyDown("Escape");  // held with auto-repeat
    world.frame(0.02f);
    EXPECT_FALSE(input.backKeyDown());
  }
  input.keyUp("Escape");
  // Has no matching release call: one call counts as one complete press, which is over again after
  // a single frame.
  input.backKey();  // the device back key
  world.frame(0.02f);
  EXPECT_TRUE(input.backKeyDown());
  world.frame(0.02f);
  EXPECT_FALSE(input.backKeyDown());
  input.gamepadButton("back", true);
  world.frame(0.02f);
  EXPECT_TRUE(input.backKeyDown());
}

// Keys, pad and on-screen control all feed one axis, and the value of greatest magnitude wins with
// its sign kept. Pad values are rescaled beyond the 0.2 dead zone so that they start from zero:
// 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5, which loses to a joystick at -0.8.
TEST_F(InputFixture, AxesTakeTheStrongestSource) {
  struct Case {
    const char* what;
    std::vector<const char*> keys;
    float padX;
    float controls;
    float expected;
  };
  const Case cases[] = {
      {"nothing", {}, 0.0f, 0.0f, 0.0f},
      {"key right", {"D"}, 0.0f, 0.0f, 1.0f},
      {"arrow left", {"Left"}, 0.0f, 0.0f, -1.0f},
      {"both keys cancel", {"D", "A"}, 0.0f, 0.0f, 0.0f},
      {"pad inside dead zone", {}, 0.15f, 0.0f, 0.0f},
      {"pad rescaled past dead zone", {}, 0.6f, 0.0f, 0.5f},
      {"pad full", {}, -1.0f, 0.0f, -1.0f},
      {"joystick beats weaker pad", {}, 0.6f, -0.8f, -0.8f},
  };
  for (const Case& c : cases) {
    for (const char* k : c.keys) input.keyDown(k);
    input.gamepadAxis("leftx", c.padX);
    input.setVirtualAxis("Horizontal", c.controls);
    world.frame(0.02f);
    EXPECT_NEAR(input.getAxis("Horizontal"), c.expected, 1e-5f) << c.what;
    // Keys stay down until released, so each case must let go of its own before the next. The pad
    // and virtual values need no reset, because every case overwrites them.
    for (const char* k : c.keys) input.keyUp(k);
  }
  input.gamepadAxis("lefty", 1.0f);  // stick pulled back (y down)
  world.frame(0.02f);
  EXPECT_FLOAT_EQ(input.getAxis("Vertical"), -1.0f);
  EXPECT_FLOAT_EQ(input.getAxis("Unbound"), 0.0f);
}

// A touch keeps its id from Began to Ended, and its delta is the movement since the previous
// frame: from (100, 200) to (110, 190) is (10, -10). An ended touch stays listed for one frame so
// that readers can notice it, and is gone in the next.
TEST_F(InputFixture, TouchPhasesAndDeltas) {
  input.touchBegin(3, {100, 200});
  world.frame(0.02f);
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  input.touchMove(3, {110, 190});
  world.frame(0.02f);
  EXPECT_EQ(input.touch(3)->phase, TouchPhase::Moved);
  EXPECT_EQ(input.touch(3)->delta, glm::vec2(10, -10));
  world.frame(0.02f);
  EXPECT_EQ(input.touch(3)->phase, TouchPhase::Stationary);
  input.touchEnd(3, {120, 190});
  world.frame(0.02f);
  EXPECT_EQ(input.touch(3)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.touch(3)->delta, glm::vec2(10, 0));
  world.frame(0.02f);
  EXPECT_TRUE(input.touches().empty());

  // Both events arrive before one frame, but a touch has only one phase at a time, so the end is
  // held back until the following frame.
  input.touchBegin(-1, {5, 5});  // a click shorter than a frame: Began, then Ended
  input.touchEnd(-1, {5, 5});
  world.frame(0.02f);
  EXPECT_EQ(input.touch(-1)->phase, TouchPhase::Began);
  world.frame(0.02f);
  EXPECT_EQ(input.touch(-1)->phase, TouchPhase::Ended);
}

// The wheel and the pad drag are amounts for one frame and fall back to zero by themselves,
// whereas a key stays held until its keyUp.
TEST_F(InputFixture, KeysByNameAndOneFrameValues) {
  input.keyDown("1");
  input.mouseWheel(2.0f);
  input.addPadDrag({0.3f, 0.0f});
  world.frame(0.02f);
  EXPECT_TRUE(input.getKeyDown("1"));
  EXPECT_TRUE(input.getKey("1"));
  EXPECT_FALSE(input.getKeyDown("2"));
  EXPECT_FLOAT_EQ(input.mouseWheelDelta(), 2.0f);
  EXPECT_EQ(input.padDrag(), glm::vec2(0.3f, 0.0f));
  world.frame(0.02f);
  EXPECT_FALSE(input.getKeyDown("1"));
  EXPECT_FLOAT_EQ(input.mouseWheelDelta(), 0.0f);
  EXPECT_EQ(input.padDrag(), glm::vec2(0.0f));
  EXPECT_EQ(&Input::current(), &input);
}

}  // namespace
}  // namespace kb
