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
  scriptTap("Locked");
  scriptTap("Under");  // the locked one lies on top of it
  EXPECT_TRUE(clicks.empty()) << "neither it nor the button below it clicked";
  EXPECT_EQ(b.getComponent<Image>()->tint(), b.disabledColor);
  (void)back;
  b.interactable = true;
  scriptTap("Locked");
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
  scriptTap("Resume");
  EXPECT_TRUE(order.empty());
  b.object().setActive(true);
  scriptTap("Resume");
  EXPECT_EQ(order, (std::vector<std::string>{"hook:Resume", "listener"}));
}

// A scripted tap is a finger at the object's centre: what lies on top there takes it, and an
// object that is not on screen logs why and gets nothing.
TEST_F(ButtonsFixture, ScriptedTapsLandWhereAFingerWould) {
  Button& play = button("PlayButton", {0, 0}, {100, 100});
  Button& locked = button("Level3", {200, 0}, {100, 100});
  locked.interactable = false;
  Button& hidden = button("HomeButton", {-200, 0}, {100, 100});
  button("Covered", {0, 200}, {100, 100});
  widget("Cover", {30, 200}, {100, 100})->addComponent<Image>();  // over most of Covered
  button("FarButton", {2000, 0}, {100, 100});                     // beyond the window's right edge
  SceneObject* label = widget("Caption", {0, 0}, {300, 60}, &play.object());
  label->addComponent<Text>().text = "Play";
  playScript(
      "0.1 tap PlayButton\n0.1 tap Level3\n0.2 tap HomeButton\n0.3 tap NoSuchButton\n0.3 tap Covered\n"
      "0.4 tap FarButton\n0.4 tap Caption\n0.5 tap Canvas/PlayButton\n");
  start();
  hidden.object().setActive(false);
  while (world.unscaledTime() < 0.6) world.frame(1.0f / 60);
  EXPECT_EQ(clicks, (std::vector<std::string>{"PlayButton", "PlayButton", "PlayButton"}))
      << "a label's tap reaches its button; a path names the object";
  EXPECT_EQ(logged,
            (std::vector<std::string>{"tap: HomeButton is not on screen (inactive, or on no canvas)",
                                      "tap: no object named NoSuchButton", "tap: FarButton lies outside the window"}));
}

// A tap's finger goes down in the frame of its time and lifts in the next, where the click
// happens; two taps at once use two fingers.
TEST_F(ButtonsFixture, ScriptedTapIsAPressThenALiftOnTheNextFrame) {
  Button& a = button("A", {-200, 0}, {100, 100});
  Button& b = button("B", {200, 0}, {100, 100});
  start();
  playScript("0 tap A\n0 tap B\n");
  world.frame(1.0f / 60);
  EXPECT_TRUE(a.isPressed());
  EXPECT_TRUE(b.isPressed());
  EXPECT_TRUE(clicks.empty());
  world.frame(1.0f / 60);
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(a.isPressed());
  EXPECT_TRUE(player->finished());
}

// A panel button whose click hides its own panel: the handler forgets the very touch being
// delivered (and the other widget on the button's object, and a second finger on the panel's
// other button lifting in the same frame). Through the script's mouse and touch lines.
TEST_F(ButtonsFixture, AButtonThatHidesItsOwnPanelMidTouchLeavesTheRestSound) {
  SceneObject* panel = widget("Panel", {0, 0}, {600, 400});
  panel->addComponent<Image>();
  Button& close = button("Close", {-150, 0}, {100, 100}, panel);
  close.object().addComponent<VirtualButton>().buttonName = "Jump";
  close.addListener([panel] { panel->setActive(false); });
  Button& other = button("Other", {150, 0}, {100, 100}, panel);
  start();
  const glm::vec2 c = px({640 - 150, 360}), o = px({640 + 150, 360});
  auto at = [](glm::vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
  const double t = world.unscaledTime();
  playScript(std::to_string(t) + " mouse down " + at(c) + "\n" + std::to_string(t) + " touch down 4 " + at(o) + "\n" +
             std::to_string(t + 0.05) + " mouse up " + at(c) + "\n" + std::to_string(t + 0.05) + " touch up 4 " +
             at(o) + "\n");
  world.frame(1.0f / 60);
  ASSERT_TRUE(close.isPressed());
  ASSERT_TRUE(other.isPressed());
  EXPECT_TRUE(input.getButton("Jump"));
  while (!player->finished()) world.frame(1.0f / 60);
  world.frame(1.0f / 60);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(clicks, std::vector<std::string>{"Close"}) << "the hidden button takes no lift";
  EXPECT_FALSE(input.getButton("Jump")) << "the virtual button on the hidden object let go";

  panel->setActive(true);  // shown again, it answers fresh taps only
  world.frame(1.0f / 60);
  scriptTap("Other");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Close", "Other"}));
  EXPECT_FALSE(close.isPressed());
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

  playScript("0 tap JumpButton\n");  // a scripted tap: down this frame, up the next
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
