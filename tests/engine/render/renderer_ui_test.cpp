// The UI pass: canvases drawn over the 3D view, text pixels inside their rectangles.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"
#include "gl_test_context.h"

namespace kb {
namespace {

constexpr int kW = 640, kH = 360;  // half the reference size: one canvas unit is half a pixel

class RendererUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KB_REQUIRE_GL();
    std::string error;
    ASSERT_TRUE(renderer.init(&error)) << error;
    renderer.setSamples(0);
    SceneObject* cam = world.spawn("Camera");
    Camera& c = cam->addComponent<Camera>();
    c.clearFlags = Camera::Clear::Color;
    c.clearColor = {0, 0, 0, 1};
    canvas = world.createObject("Canvas");
    canvas->addComponent<Canvas>();
  }
  // A child of the canvas at canvas-unit rectangle (x, y from the bottom-left, w, h).
  SceneObject* widget(const std::string& name, glm::vec2 pos, glm::vec2 size) {
    SceneObject* o = world.createObject(name, canvas);
    auto& r = o->addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.setAnchoredPosition(pos);
    r.sizeDelta = size;
    return o;
  }
  void draw() {
    world.activate(*canvas);
    renderer.render(world, kW, kH, false);
    pixels = renderer.readPixels();
  }
  int lum(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kW + x) * 4];
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
  }
  // Bright pixels inside and outside a window-pixel rectangle (top-left origin).
  std::pair<int, int> brightInOut(int x0, int y0, int x1, int y1) const {
    int in = 0, out = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (lum(x, y) > 128) (x >= x0 && x < x1 && y >= y0 && y < y1 ? in : out)++;
    return {in, out};
  }

  World world;
  Renderer renderer;
  SceneObject* canvas = nullptr;
  std::vector<std::uint8_t> pixels;
};

TEST_F(RendererUiTest, TextPixelsStayInsideTheTextRectangle) {
  SceneObject* t = widget("Label", {200, 300}, {600, 120});
  Text& text = t->addComponent<Text>();
  text.text = "Keepblade 123";
  text.fontSize = 64;
  text.color = {1, 1, 1, 1};
  text.alignment = TextAnchor::MiddleCenter;
  draw();
  // Canvas units (200..800, 300..420) from the bottom are window pixels (100..400, 150..210)
  // from the bottom, (150..210) from the top.
  auto [in, out] = brightInOut(100, kH - 210, 400, kH - 150);
  EXPECT_GT(in, 400) << "glyphs are drawn";
  EXPECT_EQ(out, 0) << "and nothing outside the text's rectangle";
  EXPECT_GT(renderer.stats().uiQuads, 10);
}

TEST_F(RendererUiTest, ImagesAreTintedAndLaterWidgetsDrawOnTop) {
  SceneObject* a = widget("Back", {0, 0}, {400, 400});
  a->addComponent<Image>().color = {1, 0, 0, 1};
  SceneObject* b = widget("Front", {200, 200}, {400, 400});
  b->addComponent<Image>().color = {0, 0, 1, 1};
  draw();
  auto px = [&](int x, int y) { return &pixels[(static_cast<std::size_t>(y) * kW + x) * 4]; };
  // (50, 50) units -> pixel (25, 335): only the red one; (250, 250) -> (125, 235): blue on top.
  EXPECT_GT(px(25, 335)[0], 200);
  EXPECT_LT(px(25, 335)[2], 40);
  EXPECT_GT(px(125, 235)[2], 200);
  EXPECT_LT(px(125, 235)[0], 40);
  EXPECT_LT(lum(kW - 5, 5), 10) << "the 3D view shows where no widget is";
}

TEST_F(RendererUiTest, IconSpritesComeFromTheIconAtlas) {
  SceneObject* i = widget("Heart", {100, 100}, {200, 200});
  Image& img = i->addComponent<Image>();
  registerUiAssets(world.assets());
  img.sprite = world.assets().get<Sprite>("heart");
  ASSERT_NE(img.sprite, nullptr);
  img.color = {1, 0.2f, 0.2f, 1};
  draw();
  // The heart's middle (200, 200 units -> pixel 100, 260) is red; its corner stays dark.
  const std::uint8_t* mid = &pixels[(static_cast<std::size_t>(260) * kW + 100) * 4];
  EXPECT_GT(mid[0], 150);
  EXPECT_LT(mid[1], 120);
  EXPECT_LT(lum(52, 308), 40) << "the sprite's transparent corner";
}

}  // namespace
}  // namespace kb
