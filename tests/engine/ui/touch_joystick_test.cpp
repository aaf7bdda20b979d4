/*
 * Tests the conversion of a finger offset into a stick value, then a live TouchJoystick inside the
 * UI. The fixture binds two axes to keys and gamepad axes and builds a stick with a knob. Touches,
 * keys and gamepad input are fed to Input, and a frame must run before the axes and the knob show
 * them.
 */
#include "engine/ui/touch_joystick.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace kb {
namespace {

TEST(TouchJoystickValue, DeadZoneAndClamping) {
  struct Case {
    glm::vec2 offset;
    glm::vec2 expected;
  };
  const float range = 100.0f, dz = 0.2f;
  const Case cases[] = {
      {{0, 0}, {0, 0}},
      {{15, 0}, {0, 0}},             // inside the dead zone
      {{0, -20}, {0, 0}},            // on its edge
      {{60, 0}, {0.5f, 0}},          // (0.6 - 0.2) / 0.8
      {{100, 0}, {1, 0}},            // the edge reads 1
      {{0, 300}, {0, 1}},            // dragged far beyond: clamped
      {{300, 400}, {0.6f, 0.8f}},    // clamped along its direction
      {{-36, -48}, {-0.3f, -0.4f}},  // length 0.6 → 0.5
  };
  for (const Case& c : cases) {
    // The dead zone applies to the length of the offset, not to each axis, so the direction is
    // kept: (-36, -48) has length 60, and (0.6 - 0.2) / 0.8 scales it to 0.5.
    const glm::vec2 v = TouchJoystick::stickValue(c.offset, range, dz);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.offset.x << "," << c.offset.y;
    EXPECT_LE(glm::length(v), 1.0f + 1e-5f);
  }
}

class JoystickFixture : public test::UiFixture {
 protected:
  void SetUp() override {
    InputBindings b;
    b.axes.push_back({"Horizontal", {"D"}, {"A"}, "leftx", false, 0.2f});
    // The true flag inverts the axis: pushing the gamepad stick forward reports -1 on "lefty" but
    // must read +1.
    b.axes.push_back({"Vertical", {"W"}, {"S"}, "lefty", true, 0.2f});
    input.setBindings(b);
    SceneObject* area = widget("LeftStick", {-440, -160}, {300, 300});
    stick = &area->addComponent<TouchJoystick>();
    stick->movementRange = 100.0f;
    stick->deadZone = 0.1f;
    SceneObject* k = widget("Knob", {0, 0}, {80, 80}, area);
    stick->knob = k->getComponent<RectTransform>();
    start();
  }
  TouchJoystick* stick = nullptr;
  // The area's centre in canvas units: its offset of (-440, -160) from the canvas centre (640,
  // 360) gives (200, 200).
  const glm::vec2 centre{640 - 440, 360 - 160};
};

TEST_F(JoystickFixture, FingerDrivesAxesAndKnobThenReleaseCentres) {
  input.touchBegin(5, px(centre + glm::vec2(0, 55)));
  world.frame(1.0f / 60);
  // With a range of 100 and a dead zone of 0.1, an offset of 55 gives (0.55 - 0.1) / 0.9 = 0.5.
  EXPECT_NEAR(stick->getAxis("Vertical"), 0.5f, 1e-4f);
  EXPECT_NEAR(input.getAxis("Vertical"), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(stick->getAxis("Horizontal"), 0.0f);
  input.touchMove(5, px(centre + glm::vec2(-250, 0)));  // far outside the area: still this stick's
  world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(stick->getAxis("Horizontal"), -1.0f);
  // The knob stops at movementRange although the finger is 250 units away.
  EXPECT_NEAR(stick->knob->anchoredPosition().x, -100.0f, 1e-3f);
  input.touchEnd(5, px(centre + glm::vec2(-250, 0)));
  world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(stick->getAxis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(stick->knob->anchoredPosition().x, 0.0f);
}

TEST_F(JoystickFixture, KeyboardAndGamepadReachTheSameAxes) {
  input.keyDown("D");
  world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(stick->getAxis("Horizontal"), 1.0f);
  EXPECT_NEAR(stick->knob->anchoredPosition().x, 100.0f, 1e-3f) << "the knob shows the keys";
  input.keyUp("D");
  input.gamepadAxis("lefty", -1.0f);  // pushed forward
  world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(stick->getAxis("Vertical"), 1.0f);
}

}  // namespace
}  // namespace kb
