/*
 * Builds widgets, lays them out with one frame and inspects the quads that buildUiDrawList makes
 * for a given window size. Positions are in window pixels with y pointing down, and each quad
 * names the texture it samples: plain white, the icon atlas or the font atlas. The last test looks
 * into the atlases themselves, at the icons' pixels, the caching of glyphs and the decoding of
 * UTF-8.
 */
#include "engine/ui/ui_draw_list.h"

#include <gtest/gtest.h>

#include "engine/ui/icon_atlas.h"
#include "ui_fixture.h"

namespace kb {
namespace {

using test::UiFixture;

struct Box {
  // Starts inverted, with min above max, so the first point added sets both corners.
  glm::vec2 min{1e9f}, max{-1e9f};
  void add(glm::vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

TEST_F(UiFixture, ImagesAreQuadsInWindowPixelsBackToFront) {
  SceneObject* a = widget("Back", {0, 0}, {200, 100});
  a->addComponent<Image>().color = {1, 0, 0, 1};
  SceneObject* b = widget("Front", {50, 0}, {100, 100});
  b->addComponent<Image>().sprite = UiAtlases::instance().iconAtlas().find("heart");
  SceneObject* c = widget("Hidden", {0, 0}, {100, 100});
  c->addComponent<Image>();
  c->setActive(false);
  start();
  const UiDrawList list = buildUiDrawList(world, {1920, 1080});
  // The inactive widget yields no quad. This must be an ASSERT, since the quads are indexed below.
  ASSERT_EQ(list.quads.size(), 2u);
  const UiQuad& q = list.quads[0];
  // An Image without a sprite samples the white texture, so its colour shows unchanged.
  EXPECT_EQ(q.texture, UiTexture::White);
  EXPECT_EQ(q.color, glm::vec4(1, 0, 0, 1));
  // 200×100 centred at 1.5× scale: TL (810, 465), BR (1110, 615)
  EXPECT_NEAR(q.v[0].pos.x, 810, 1e-3f);
  EXPECT_NEAR(q.v[0].pos.y, 465, 1e-3f);
  EXPECT_NEAR(q.v[2].pos.x, 1110, 1e-3f);
  EXPECT_NEAR(q.v[2].pos.y, 615, 1e-3f);
  const UiQuad& h = list.quads[1];
  EXPECT_EQ(h.texture, UiTexture::Icons);
  for (const UiVertex& v : h.v) {
    EXPECT_GE(v.uv.x, 0.0f);
    EXPECT_LE(v.uv.x, 1.0f);
  }
  // Vertices run TL, TR, BR, BL, so 0 and 3 are the top and bottom of the left edge. A smaller v
  // at the top means the icon is not upside down.
  EXPECT_LT(h.v[0].uv.y, h.v[3].uv.y) << "the top of the quad samples the top of the icon";
}

TEST_F(UiFixture, SlicedImageKeepsItsCornersAndFilledImageIsCut) {
  SceneObject* a = widget("Panel", {0, 0}, {600, 300});
  Image& img = a->addComponent<Image>();
  img.sprite = UiAtlases::instance().iconAtlas().find("panel");
  img.imageType = Image::Type::Sliced;
  SceneObject* b = widget("Bar", {0, -200}, {400, 20});
  Image& bar = b->addComponent<Image>();
  bar.imageType = Image::Type::Filled;
  bar.fillAmount = 0.25f;
  start();
  const UiDrawList list = buildUiDrawList(world, {1280, 720});
  // Nine quads for the sliced panel plus one for the filled bar, which makes the bar index 9.
  ASSERT_EQ(list.quads.size(), 10u);
  // At 1280 x 720 the canvas scale is 1, so the corner's size in canvas units can be compared
  // directly with pixels.
  const float corner = img.sprite->border.x / img.sprite->pixelsPerUnit;
  EXPECT_NEAR(list.quads[0].v[1].pos.x - list.quads[0].v[0].pos.x, corner, 1e-3f);
  const UiQuad& fill = list.quads[9];
  // A quarter of 400 is 100. The cut keeps the left end, which lies at 640 - 200 = 440.
  EXPECT_NEAR(fill.v[1].pos.x - fill.v[0].pos.x, 100.0f, 1e-3f);
  EXPECT_NEAR(fill.v[0].pos.x, 440.0f, 1e-3f);
}

TEST_F(UiFixture, TextGlyphsStayInsideTheirRectangleAndAreDrawnAtPixelSize) {
  SceneObject* t = widget("Objective", {0, 0}, {300, 200});
  Text& text = t->addComponent<Text>();
  text.text = "Collects the treasure key and kill all the protecting guards!";
  text.fontSize = 24;
  text.alignment = TextAnchor::MiddleCenter;
  start();
  for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(640, 360)}) {
    // The list is rebuilt from the same live world for each window size, without running another
    // frame.
    const UiDrawList list = buildUiDrawList(world, screen);
    const float s = canvas->scaleFor(screen);
    // The 300 x 200 rectangle is centred in the window, so it reaches 150 and 100 scaled units
    // from the middle.
    const glm::vec2 rmin = screen * 0.5f - glm::vec2(150, 100) * s, rmax = screen * 0.5f + glm::vec2(150, 100) * s;
    Box box;
    std::size_t glyphs = 0;
    const UiImage& atlas = UiAtlases::instance().font();
    for (const UiQuad& q : list.quads) {
      ASSERT_EQ(q.texture, UiTexture::Font);
      ++glyphs;
      for (const UiVertex& v : q.v) box.add(v.pos);
      // One texel per pixel: the glyph was rasterised at the size it is drawn.
      EXPECT_NEAR((q.v[1].pos.x - q.v[0].pos.x), (q.v[1].uv.x - q.v[0].uv.x) * atlas.width, 1e-2f);
    }
    // The text has 52 characters besides its spaces, so the bound holds even if spaces produce no
    // quad.
    EXPECT_GT(glyphs, 40u);
    EXPECT_GE(box.min.x, rmin.x - 1);
    EXPECT_LE(box.max.x, rmax.x + 1);
    EXPECT_GE(box.min.y, rmin.y - 1);
    EXPECT_LE(box.max.y, rmax.y + 1);
    // 60 units at font size 24 are more than two lines of text can fill without generous spacing.
    EXPECT_GT(box.max.y - box.min.y, 2.5f * 24 * s) << "wrapped onto several lines";
    EXPECT_NEAR((box.min.y + box.max.y) * 0.5f, screen.y * 0.5f, 6 * s) << "centred vertically";
  }
}

TEST(UiAtlasesTest, IconsAreDrawnAndFontAtlasGrowsWithVersion) {
  const IconAtlas& icons = UiAtlases::instance().iconAtlas();
  const UiImage& img = icons.image();
  for (const char* name : {"sword", "bow", "fist", "kick", "map", "pause", "heart", "arrow", "shuriken",
                           "joystick_ring", "joystick_knob", "button_round", "panel"}) {
    const Sprite* s = icons.find(name);
    ASSERT_NE(s, nullptr) << name;
    int opaque = 0, clear = 0;
    for (int y = 0; y < static_cast<int>(s->pixelSize.y); ++y)
      for (int x = 0; x < static_cast<int>(s->pixelSize.x); ++x) {
        // The atlas holds four bytes per pixel in rows of the full image width, so the sprite's
        // pixelMin is added to both coordinates. Offset 3 is the alpha byte.
        const std::uint8_t a = img.rgba[((static_cast<std::size_t>(s->pixelMin.y) + y) * img.width +
                                         static_cast<std::size_t>(s->pixelMin.x) + x) *
                                            4 +
                                        3];
        // Partly transparent edge pixels, with alpha from 1 to 200, count for neither side.
        opaque += a > 200;
        clear += a == 0;
      }
    EXPECT_GT(opaque, 200) << name << " has a body";
    EXPECT_GT(clear, 100) << name << " has a shape, not a filled square";
  }
  UiFont& font = UiAtlases::instance().fonts();
  const std::uint64_t before = font.atlas().version;
  // Size 77 is unusual on purpose to the test: the version rises just when a glyph is newly added,
  // so this one must not have been requested earlier in the process.
  const GlyphInfo& g = font.glyph('W', 77, FontStyle::Bold);
  EXPECT_GT(g.w, 30);
  EXPECT_GT(font.atlas().version, before);
  const std::uint64_t after = font.atlas().version;
  font.glyph('W', 77, FontStyle::Bold);
  EXPECT_EQ(font.atlas().version, after) << "cached";
  // Two-byte and three-byte sequences each decode to one code point, and the stray byte 0xFF
  // becomes the replacement character 0xFFFD.
  EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x80\x94\xFF"), (std::vector<std::uint32_t>{'a', 0xE9, 0x2014, 0xFFFD}));
}

}  // namespace
}  // namespace kb
