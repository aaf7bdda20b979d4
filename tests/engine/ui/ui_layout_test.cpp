#include "engine/ui/ui_layout.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace kb {
namespace {

using test::UiFixture;

TEST(CanvasScale, BlendsWidthAndHeightRatios) {
  const glm::vec2 ref(1280, 720);
  struct Case {
    glm::vec2 screen;
    float match, expected;
  };
  const Case cases[] = {
      {{1280, 720}, 0.5f, 1.0f},
      {{1920, 1080}, 0.5f, 1.5f},
      {{640, 360}, 0.0f, 0.5f},
      {{2400, 1080}, 1.0f, 1.5f},    // wide phone, matched by height
      {{2400, 1080}, 0.0f, 1.875f},  // ... by width
      {{2400, 1080}, 0.5f, std::sqrt(1.875f * 1.5f)},
      {{1024, 768}, 0.5f, std::sqrt(0.8f * (768.0f / 720.0f))},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Canvas::scaleFor(c.screen, ref, c.match), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y;
}

TEST(RectTransformPlace, AnchorsPivotAndSize) {
  const glm::vec2 pmin(0, 0), pmax(1280, 720);
  // Fixed-size rectangle anchored at the bottom-right corner, pivot at its own bottom-right.
  auto p = RectTransform::place(pmin, pmax, {1, 0}, {1, 0}, {1, 0}, {-20, 30}, {200, 100});
  EXPECT_EQ(p.pivotPosition, glm::vec2(1260, 30));
  EXPECT_EQ(p.min, glm::vec2(-200, 0));
  EXPECT_EQ(p.max, glm::vec2(0, 100));
  // Stretched across the top with 10 units of margin left and right, 80 high.
  p = RectTransform::place(pmin, pmax, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-20, 80});
  EXPECT_EQ(p.pivotPosition, glm::vec2(640, 720));
  EXPECT_EQ(p.max - p.min, glm::vec2(1260, 80));
  // A size of (0, 0) with equal anchors is an empty rectangle.
  p = RectTransform::place(pmin, pmax, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  EXPECT_EQ(p.min, p.max);
}

// The same layout at three window sizes: corner-anchored widgets stay in their corners at the
// scaled size, a stretched bar follows the window's width.
class LayoutAtSizes : public UiFixture, public ::testing::WithParamInterface<glm::vec2> {};

TEST_P(LayoutAtSizes, CornerAnchoredAndStretchedWidgets) {
  const glm::vec2 screen = GetParam();
  input.setScreenSize(screen);
  SceneObject* jump = widget("Jump", {-40, 40}, {120, 120}, nullptr, {1, 0});
  jump->getComponent<RectTransform>()->pivot = {1, 0};
  SceneObject* bar = widget("Bar", {0, -10}, {-40, 50}, nullptr, {0, 1});
  auto* barRt = bar->getComponent<RectTransform>();
  barRt->anchorMax = {1, 1};
  barRt->pivot = {0.5f, 1};
  SceneObject* child = widget("Icon", {0, 0}, {60, 60}, jump);  // centred in the button
  start();

  const float s = canvas->scaleFor(screen);
  const UiNode* jn = ui.layout().nodeOf(jump);
  ASSERT_NE(jn, nullptr);
  // Bottom-right corner of the button: 40 units in from the window's bottom-right corner.
  EXPECT_NEAR(ui.layout().toPixels(*jn, jn->rect.max * glm::vec2(1, 0)).x, screen.x - 40 * s, 1e-3f);
  EXPECT_NEAR(ui.layout().toPixels(*jn, {0, 0}).y, screen.y - 40 * s, 1e-3f);
  auto corners = jump->getComponent<RectTransform>()->canvasCorners();  // TL, TR, BR, BL
  EXPECT_NEAR((corners[1].x - corners[0].x) * s, 120 * s, 1e-3f);

  const UiNode* bn = ui.layout().nodeOf(bar);
  const glm::vec2 tl = ui.layout().toPixels(*bn, {bn->rect.min.x, bn->rect.max.y});
  const glm::vec2 br = ui.layout().toPixels(*bn, {bn->rect.max.x, bn->rect.min.y});
  EXPECT_NEAR(tl.x, 20 * s, 1e-3f);
  EXPECT_NEAR(br.x, screen.x - 20 * s, 1e-3f);
  EXPECT_NEAR(tl.y, 10 * s, 1e-3f);
  EXPECT_NEAR(br.y, 60 * s, 1e-3f);

  const UiNode* cn = ui.layout().nodeOf(child);
  const glm::vec2 centre = ui.layout().toPixels(*cn, {0, 0});
  EXPECT_NEAR(centre.x, screen.x - (40 + 60) * s, 1e-3f);
  EXPECT_NEAR(centre.y, screen.y - (40 + 60) * s, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutAtSizes,
                         ::testing::Values(glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(2400, 1080)));

TEST_F(UiFixture, RotationAndScaleApplyAboutThePivotAndInactiveObjectsAreLeftOut) {
  SceneObject* a = widget("A", {0, 0}, {100, 50});
  a->transform().setLocalEulerAngles({0, 0, 90});
  a->transform().setLocalScale({2, 2, 1});
  SceneObject* hidden = widget("Hidden", {0, 0}, {10, 10});
  widget("Below", {0, 0}, {10, 10}, hidden);
  hidden->setActive(false);
  start();
  const UiNode* n = ui.layout().nodeOf(a);
  const glm::vec2 c(n->rect.toCanvas * glm::vec3(50, 0, 1));  // right edge middle
  EXPECT_NEAR(c.x, 640, 1e-3f);
  EXPECT_NEAR(c.y, 360 + 100, 1e-3f);
  EXPECT_EQ(ui.layout().nodeOf(hidden), nullptr);
  EXPECT_EQ(ui.layout().nodes().size(), 2u);  // the canvas and A
}

// A stack lines its children up from its top edge; a hidden one leaves no gap, and a finger where
// it was lands on the one that closed up, in the same frame as the layout that moved it.
TEST_F(UiFixture, AStackClosesUpOverAHiddenChild) {
  SceneObject* stack = widget("Stack", {0, 200}, {300, 400});
  stack->getComponent<RectTransform>()->pivot = {0.5f, 1.0f};
  stack->addComponent<StackLayout>().spacing = 10;
  std::vector<SceneObject*> rows;
  for (float h : {50.0f, 70.0f, 30.0f}) {
    rows.push_back(widget("Row" + std::to_string(rows.size()), {123, -45}, {200, h}, stack));
    rows.back()->addComponent<Image>();
  }
  int lastClicked = -1;
  for (int i = 0; i < 3; ++i) rows[i]->addComponent<Button>().addListener([&lastClicked, i] { lastClicked = i; });
  start();
  auto top = [this](SceneObject* o) {
    const UiNode* n = ui.layout().nodeOf(o);
    return glm::vec2(n->rect.toCanvas * glm::vec3(0, n->rect.max.y, 1));
  };
  // The stack's top edge is at 360 + 200 on the 1280x720 canvas.
  EXPECT_EQ(top(rows[0]), glm::vec2(640, 560)) << "centred across, the children's own positions do not count";
  EXPECT_EQ(top(rows[1]), glm::vec2(640, 500));
  EXPECT_EQ(top(rows[2]), glm::vec2(640, 420));
  rows[1]->setActive(false);
  touchTap(1, px({640, 480}));
  EXPECT_EQ(top(rows[2]), glm::vec2(640, 500));
  EXPECT_EQ(lastClicked, 2);
}

}  // namespace
}  // namespace kb
