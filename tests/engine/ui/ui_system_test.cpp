#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include "engine/input/input_script_player.h"
#include "ui_fixture.h"

namespace kb {
namespace {

using test::UiFixture;

// Two overlapping buttons and a third, lower one; the later sibling is drawn on top.
class ButtonsFixture : public UiFixture {
 protected:
  Button& button(const std::string& name, glm::vec2 pos, glm::vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = widget(name, pos, size, parent);
    o->addComponent<Image>();
    Button& b = o->addComponent<Button>();
    b.addListener([this, name] { clicks.push_back(name); });
    return b;
  }
  std::vector<std::string> clicks;
};

TEST_F(ButtonsFixture, TopmostOfOverlappingButtonsTakesTheTouch) {
  button("Back", {0, 0}, {200, 200});
  button("Front", {80, 0}, {200, 200});
  start();
  touchTap(1, px({640 + 100, 360}));  // inside both: the front one
  touchTap(2, px({640 - 90, 360}));   // only inside the back one
  touchTap(3, px({640 + 170, 360}));  // only inside the front one
  touchTap(4, px({100, 100}));        // neither
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back", "Front"}));
}

TEST_F(ButtonsFixture, ChildLabelBubblesToItsButtonAndPanelsBlockWhatIsBelow) {
  Button& b = button("Play", {0, 0}, {300, 100});
  SceneObject* label = widget("Label", {0, 0}, {300, 100}, &b.object());
  label->addComponent<Text>().text = "Play";
  label->getComponent<Text>()->raycastTarget = true;  // even a hit label reaches its button
  SceneObject* panel = widget("Panel", {0, 200}, {400, 200});
  panel->addComponent<Image>();  // a plain image over the button's upper part
  start();
  touchTap(1, px({640, 340}));
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
  panel->getComponent<RectTransform>()->setAnchoredPosition({0, 0});
  touchTap(2, px({640, 360}));
  EXPECT_EQ(clicks.size(), 1u) << "the panel on top swallowed the touch";
  panel->setActive(false);  // a hidden panel takes nothing
  touchTap(3, px({640, 360}));
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ButtonsFixture, NonInteractableButtonIgnoresTouchesAndTaps) {
  Button& back = button("Under", {0, 0}, {200, 200});
  Button& b = button("Locked", {0, 0}, {200, 200});
  b.interactable = false;
  start();
  touchTap(1, px({640, 360}));
  input.requestTap("Locked");
  world.frame(1.0f / 60);
  EXPECT_TRUE(clicks.empty()) << "neither it nor the button below it clicked";
  EXPECT_EQ(b.getComponent<Image>()->tint(), b.disabledColor);
  (void)back;
  b.interactable = true;
  input.requestTap("Locked");
  world.frame(1.0f / 60);
  EXPECT_EQ(clicks, std::vector<std::string>{"Locked"});
  EXPECT_EQ(b.getComponent<Image>()->tint(), b.normalColor);
}

TEST_F(ButtonsFixture, PressedLookAndClickOnlyWhenLiftedOverTheButton) {
  Button& b = button("Pause", {0, 0}, {100, 100});
  start();
  input.touchBegin(7, px({640, 360}));
  world.frame(1.0f / 60);
  EXPECT_TRUE(b.isPressed());
  EXPECT_EQ(b.getComponent<Image>()->tint(), b.pressedColor);
  input.touchMove(7, px({900, 360}));  // slides off and lifts elsewhere
  world.frame(1.0f / 60);
  input.touchEnd(7, px({900, 360}));
  world.frame(1.0f / 60);
  EXPECT_FALSE(b.isPressed());
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonsFixture, ButtonDestroyedUnderAFingerIsForgotten) {
  Button& b = button("Skip", {0, 0}, {100, 100});
  start();
  input.touchBegin(2, px({640, 360}));
  world.frame(1.0f / 60);
  ASSERT_TRUE(b.isPressed());
  world.destroy(&b.object());
  world.frame(1.0f / 60);  // freed at the end of this frame
  button("Replacement", {0, 0}, {100, 100});
  world.activate(*world.find("Canvas/Replacement"));
  input.touchEnd(2, px({640, 360}));
  world.frame(1.0f / 60);
  EXPECT_TRUE(clicks.empty()) << "the lift belongs to no button: " << (clicks.empty() ? "" : clicks[0]);
}

TEST_F(ButtonsFixture, TapsNeedAnActiveObjectAndTheClickHookRunsFirst) {
  std::vector<std::string> order;
  ui.setClickHook([&](Button& b) { order.push_back("hook:" + b.object().name()); });
  Button& b = button("Resume", {0, 0}, {100, 100});
  b.addListener([&] { order.push_back("listener"); });
  start();
  b.object().setActive(false);
  EXPECT_FALSE(ui.tap(world, "Resume"));
  b.object().setActive(true);
  EXPECT_TRUE(ui.tap(world, "Resume"));
  EXPECT_EQ(order, (std::vector<std::string>{"hook:Resume", "listener"}));
}

TEST_F(ButtonsFixture, ScriptedTapsClickActiveInteractableButtonsOnly) {
  button("PlayButton", {0, 0}, {100, 100});
  Button& locked = button("Level3", {200, 0}, {100, 100});
  locked.interactable = false;
  Button& hidden = button("HomeButton", {-200, 0}, {100, 100});
  InputScriptPlayer player(
      InputScript::parse("0.1 tap PlayButton\n0.1 tap Level3\n0.2 tap HomeButton\n0.3 tap NoSuchButton\n", "s.txt"),
      input);
  player.install(world);
  start();
  hidden.object().setActive(false);
  while (world.unscaledTime() < 0.4) world.frame(1.0f / 60);
  EXPECT_EQ(clicks, std::vector<std::string>{"PlayButton"});
}

TEST_F(UiFixture, VirtualButtonsHoldTheirNamedInputButton) {
  SceneObject* jump = widget("JumpButton", {500, -250}, {120, 120});
  jump->addComponent<Image>();
  jump->addComponent<Button>();
  jump->addComponent<VirtualButton>().buttonName = "Jump";
  start();
  input.touchBegin(0, px({1140, 110}));
  world.frame(1.0f / 60);
  EXPECT_TRUE(input.getButtonDown("Jump"));
  world.frame(1.0f / 60);
  EXPECT_TRUE(input.getButton("Jump"));
  EXPECT_FALSE(input.getButtonDown("Jump"));
  input.touchEnd(0, px({1140, 110}));
  world.frame(1.0f / 60);
  EXPECT_FALSE(input.getButton("Jump"));

  input.requestTap("JumpButton");  // a scripted tap: down this frame, up the next
  world.frame(1.0f / 60);
  EXPECT_TRUE(input.getButtonDown("Jump"));
  world.frame(1.0f / 60);
  EXPECT_FALSE(input.getButton("Jump"));

  jump->getComponent<Button>()->interactable = false;
  input.touchBegin(1, px({1140, 110}));
  world.frame(1.0f / 60);
  EXPECT_FALSE(input.getButton("Jump"));
}

TEST_F(UiFixture, VirtualButtonReleasesWhenItsObjectIsHidden) {
  SceneObject* punch = widget("PunchButton", {0, 0}, {120, 120});
  punch->addComponent<Image>();
  punch->addComponent<VirtualButton>().buttonName = "Punch";
  start();
  input.touchBegin(0, px({640, 360}));
  world.frame(1.0f / 60);
  EXPECT_TRUE(input.getButton("Punch"));
  punch->setActive(false);
  world.frame(1.0f / 60);
  EXPECT_FALSE(input.getButton("Punch"));
}

TEST_F(UiFixture, TouchPadGivesTheDragOfEachFrame) {
  SceneObject* padObj = widget("TouchPad", {320, 0}, {640, 720});
  auto& pad = padObj->addComponent<TouchPad>();
  pad.sensitivity = 0.5f;
  start();
  input.touchBegin(-1, px({800, 300}));  // the mouse
  world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(pad.horizontal(), 0.0f);
  input.touchMove(-1, px({820, 290}));
  world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(pad.horizontal(), 10.0f);
  EXPECT_FLOAT_EQ(pad.vertical(), -5.0f);
  EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 10.0f);
  world.frame(1.0f / 60);  // finger still: no drag this frame
  EXPECT_FLOAT_EQ(pad.horizontal(), 0.0f);
  input.touchEnd(-1, px({820, 290}));
  world.frame(1.0f / 60);
  input.addPadDrag({0.3f, 0.0f});  // the script's pad line
  world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(pad.horizontal(), 0.3f);
  world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(pad.horizontal(), 0.0f);
}

TEST_F(UiFixture, SliderFollowsTheFingerAndMovesItsFill) {
  SceneObject* s = widget("Volume", {0, 0}, {400, 40});
  auto& slider = s->addComponent<Slider>();
  SceneObject* fill = widget("Fill", {0, 0}, {0, 0}, s);
  auto* fillRt = fill->getComponent<RectTransform>();
  fillRt->anchorMin = {0, 0};
  fillRt->anchorMax = {1, 1};
  slider.fillRect = fillRt;
  slider.maxValue = 10.0f;
  slider.wholeNumbers = true;
  start();
  input.touchBegin(0, px({640 - 200 + 100, 360}));
  world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(slider.value(), 3.0f);  // 2.5 rounded
  input.touchMove(0, px({2000, 360}));    // beyond the end
  world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
  EXPECT_FLOAT_EQ(fillRt->anchorMax.x, 1.0f);
  slider.setValue(-4.0f);
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
  EXPECT_FLOAT_EQ(fillRt->anchorMax.x, 0.0f);
}

}  // namespace
}  // namespace kb
