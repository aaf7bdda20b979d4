/*
 * Drives the focus ring with keys, gamepad, stick, touch and mouse, and checks which button it
 * rests on and which buttons get clicked. The fixture builds the buttons and starts the world; a
 * test then feeds input and runs frames, since input takes effect only when a frame runs. Each
 * button's listener adds its name to one shared list, so a click shows up the same way whatever
 * device caused it.
 */
#include "engine/ui/ui_focus.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_draw_list.h"
#include "ui_fixture.h"

namespace kb {
namespace {

// A 3×2 grid of buttons on the canvas (no cover), and a panel with a dimmed full-window backdrop,
// two buttons and a cancel button, hidden at first.
class FocusFixture : public test::UiFixture {
 protected:
  void SetUp() override {
    focus.install(world);
    InputBindings b;
    b.back = {"back", {"Escape"}, {"back"}, {}, "Back"};
    input.setBindings(b);
    // Canvas y points up, so row 0 is the upper row: B00 is centred at (-300, 100) and B12 at
    // (300, -100).
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col)
        button("B" + std::to_string(row) + std::to_string(col), {-300.0f + 300.0f * col, 100.0f - 200.0f * row});
    panel = widget("Panel", {0, 0}, {0, 0}, nullptr, glm::vec2(0.5f));
    auto& rt = *panel->getComponent<RectTransform>();
    // With the anchors in opposite corners, the zero size means no difference from the parent's
    // size, so the panel fills the canvas.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    panel->addComponent<Image>().color = glm::vec4(0, 0, 0, 0.5f);
    button("Yes", {-150, 0}, panel);
    no = &button("No", {150, 0}, panel);
    no->cancel = true;
    panel->setActive(false);
    start();
  }
  Button& button(const std::string& name, glm::vec2 pos, SceneObject* parent = nullptr) {
    SceneObject* o = widget(name, pos, {200, 100}, parent);
    o->addComponent<Image>();
    Button& b = o->addComponent<Button>();
    // The name is captured by copy because the listener outlives this call's reference parameter.
    b.addListener([this, name] { clicks.push_back(name); });
    return b;
  }
  // One frame sees the press and the next the release, so a second call with the same name counts
  // as a new press.
  void key(const char* name) {
    input.keyDown(name);
    world.frame(1.0f / 60);
    input.keyUp(name);
    world.frame(1.0f / 60);
  }
  void pad(const char* name) {
    input.gamepadButton(name, true);
    world.frame(1.0f / 60);
    input.gamepadButton(name, false);
    world.frame(1.0f / 60);
  }
  std::string ringed() const { return focus.focused() ? focus.focused()->object().name() : ""; }

  UiFocus focus;
  SceneObject* panel = nullptr;
  Button* no = nullptr;
  // Names in click order, never cleared, so later checks in a test include the earlier clicks.
  std::vector<std::string> clicks;
};

TEST_F(FocusFixture, ArrowsPadAndStickMoveTheRingToTheNearestButtonThatWay) {
  EXPECT_EQ(ringed(), "") << "no ring before a menu key";
  key("Down");
  EXPECT_EQ(ringed(), "B00") << "the first key shows the ring where it is";
  struct Step {
    const char* key;
    const char* pad;
    const char* expect;
  };
  // Each step starts where the one before it ended, beginning at B00; a null entry means that
  // device is not used.
  const Step steps[] = {{"Right", nullptr, "B01"},   {"Down", nullptr, "B11"},
                        {nullptr, "dpright", "B12"}, {"Right", nullptr, "B12"},  // the edge: stays
                        {nullptr, "dpup", "B02"},    {"Left", nullptr, "B01"}};
  for (const Step& s : steps) {
    if (s.key) key(s.key);
    if (s.pad) pad(s.pad);
    EXPECT_EQ(ringed(), s.expect) << (s.key ? s.key : s.pad);
  }
  // The stick moves once as it leaves the middle and again only after a pause while held.
  input.gamepadAxis("leftx", -0.9f);
  world.frame(1.0f / 60);
  EXPECT_EQ(ringed(), "B00");
  for (int i = 0; i < 10; ++i) world.frame(1.0f / 60);
  EXPECT_EQ(ringed(), "B00") << "held: no repeat yet";
  input.gamepadAxis("leftx", 0.0f);
  input.gamepadAxis("lefty", 0.9f);  // turned down without passing the middle: a new way moves at once
  world.frame(1.0f / 60);
  EXPECT_EQ(ringed(), "B10");
  input.gamepadAxis("lefty", 0.0f);
  input.gamepadAxis("leftx", 0.9f);
  // From B10 the first move reaches B11 and a repeat reaches B12, where the edge holds the ring.
  for (int i = 0; i < 60; ++i) world.frame(1.0f / 60);  // 1 s held: a move and two repeats
  EXPECT_EQ(ringed(), "B12");
  input.gamepadAxis("leftx", 0.0f);
  // No frame runs with the stick centred, so this is a direct turn from right to left, which moves
  // at once to B11.
  input.gamepadAxis("leftx", -0.9f);
  world.frame(1.0f / 60);
  input.gamepadAxis("leftx", 0.0f);
  // This frame sees the stick centred, so the next push left is a fresh move and not a held one.
  world.frame(1.0f / 60);
  EXPECT_EQ(ringed(), "B11");
  input.gamepadAxis("leftx", -0.9f);
  world.frame(1.0f / 60);
  input.gamepadAxis("leftx", 0.0f);
  world.frame(1.0f / 60);
  EXPECT_EQ(ringed(), "B10");
  EXPECT_TRUE(clicks.empty()) << "moving presses nothing";

  key("Return");
  pad("a");
  EXPECT_EQ(clicks, (std::vector<std::string>{"B10", "B10"}));
}

TEST_F(FocusFixture, APanelWithABackdropTakesTheRingAndItsCancelButtonAnswersBack) {
  key("Right");
  panel->setActive(true);
  world.frame(1.0f / 60);
  EXPECT_EQ(ringed(), "Yes") << "the ring keeps showing, on the panel's first button";
  // Yes is at x -150 and the grid's left column at -300, so there are buttons further left to
  // reach but for the backdrop.
  key("Left");
  EXPECT_EQ(ringed(), "Yes") << "the buttons behind the backdrop are out of reach";
  // The ring is on Yes, yet back clicks No: the cancel flag decides, not the focus.
  key("Escape");
  EXPECT_EQ(clicks, std::vector<std::string>{"No"});
  panel->setActive(false);
  world.frame(1.0f / 60);
  // Pressed by hand because key() would also run the release frame before the check.
  input.keyDown("Escape");
  world.frame(1.0f / 60);
  EXPECT_TRUE(input.backKeyDown()) << "without a cancel button the back key is the game's";
  input.keyUp("Escape");
  panel->setActive(true);
  world.frame(1.0f / 60);
  pad("b");
  EXPECT_EQ(clicks, (std::vector<std::string>{"No", "No"})) << "gamepad B is back";
}

TEST_F(FocusFixture, APanelStartsTheRingOnItsFirstFocusButton) {
  // Yes was created first and would otherwise get the ring, as in the test above.
  no->firstFocus = true;
  key("Right");
  panel->setActive(true);
  world.frame(1.0f / 60);
  EXPECT_EQ(ringed(), "No");
  key("Return");
  EXPECT_EQ(clicks, std::vector<std::string>{"No"});
}

TEST_F(FocusFixture, TheRingIsDrawnAndAFingerOrAClosedGateHidesIt) {
  key("Right");
  const std::size_t withRing = buildUiDrawList(world, input.screenSize()).quads.size();
  // The grid's left edge is at x 240, so this touch hits no button and only hides the ring.
  touchTap(7, px({20, 20}));
  EXPECT_EQ(ringed(), "");
  EXPECT_EQ(buildUiDrawList(world, input.screenSize()).quads.size(), withRing - 4) << "four sides of a frame";
  key("Right");
  EXPECT_EQ(ringed(), "B00") << "shown again where it was, not moved";
  key("Right");
  EXPECT_EQ(ringed(), "B01");
  // The gate holds a reference to this local, so frames may run only while it is in scope.
  bool open = false;
  focus.setGate([&open] { return open; });
  world.frame(1.0f / 60);
  EXPECT_EQ(ringed(), "");
  key("Return");
  EXPECT_TRUE(clicks.empty()) << "a closed gate leaves Enter to the game";
}

// A mouse click that lands on a button is the interface's: the action bound to that mouse button
// does not see it; a click on the open playfield does.
TEST_F(FocusFixture, AClickOnAButtonIsNotAlsoThePressOfItsMouseBinding) {
  InputBindings b;
  ButtonBinding punch{"Punch", {}, {}, {"left"}, "Punch"};
  b.buttons.push_back(punch);
  input.setBindings(b);
  bool punched = false;
  input.mouseButton(MouseButton::Left, true, px({640 - 300, 360 + 100}));  // on B00
  world.frame(1.0f / 60);
  // Read before the release, while the button is still held; the click itself comes with the lift
  // in the next frame.
  punched = input.getButtonDown("Punch") || input.getButton("Punch");
  input.mouseButton(MouseButton::Left, false, px({640 - 300, 360 + 100}));
  world.frame(1.0f / 60);
  EXPECT_FALSE(punched);
  EXPECT_EQ(clicks, std::vector<std::string>{"B00"});
  input.mouseButton(MouseButton::Left, true, px({20, 700}));  // nothing there
  world.frame(1.0f / 60);
  EXPECT_TRUE(input.getButtonDown("Punch"));
}

}  // namespace
}  // namespace kb
