// The graphics quality presets: their parts, how the `graphics_quality` setting picks one, and a
// change reaching the very next frame.
#include "engine/render/render_quality.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "gl_test_context.h"

namespace kb {
namespace {

// Pins every preset to its exact numbers, and checks that name and parse undo each other.
TEST(RenderQualityTest, EachPresetHasItsParts) {
  struct Row {
    QualityPreset preset;
    const char* name;
    float scale;
    int shadow, msaa;
    bool detail, coarse;
    int maxFps;
  };
  const Row rows[] = {
      {QualityPreset::Low, "low", 0.5f, 0, 0, false, true, 60},
      {QualityPreset::Medium, "medium", 0.75f, 1024, 0, true, false, 60},
      {QualityPreset::High, "high", 1.0f, 2048, 4, true, false, 0},
  };
  for (const Row& r : rows) {
    // Adds the preset's name to any failure inside the loop, as the rows share the same checks.
    SCOPED_TRACE(r.name);
    RenderQuality q = RenderQuality::of(r.preset);
    EXPECT_EQ(q.preset, r.preset);
    EXPECT_STREQ(RenderQuality::name(r.preset), r.name);
    EXPECT_EQ(RenderQuality::parse(r.name), r.preset);
    EXPECT_FLOAT_EQ(q.resolutionScale, r.scale);
    EXPECT_EQ(q.shadowMapSize, r.shadow);
    EXPECT_EQ(q.msaaSamples, r.msaa);
    EXPECT_EQ(q.surfaceDetail, r.detail);
    EXPECT_EQ(q.coarseMeshes, r.coarse);
    EXPECT_EQ(q.maxFps, r.maxFps);
    EXPECT_TRUE(q.vsync);
  }
  // Each step down costs no more than the one above it.
  RenderQuality lo = RenderQuality::of(QualityPreset::Low), mid = RenderQuality::of(QualityPreset::Medium),
                hi = RenderQuality::of(QualityPreset::High);
  EXPECT_LT(lo.resolutionScale, mid.resolutionScale);
  EXPECT_LT(mid.resolutionScale, hi.resolutionScale);
  EXPECT_LT(lo.shadowMapSize, mid.shadowMapSize);
  EXPECT_LT(mid.shadowMapSize, hi.shadowMapSize);
}

TEST(RenderQualityTest, ParseIsExactAndTheDefaultFollowsTheRasteriser) {
  // Case and blanks count, and `auto` is refused because it is not a preset; QualitySetting deals
  // with it.
  for (const char* bad : {"", "Low", "HIGH", "ultra", " low", "auto"}) EXPECT_FALSE(RenderQuality::parse(bad)) << bad;
  struct Row {
    const char* renderer;
    QualityPreset expected;
  };
  // The AMD row guards against too loose a match: its text contains `LLVM 15.0.6` just as the
  // llvmpipe row does, yet it is real graphics hardware and must get high.
  const Row rows[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", QualityPreset::Low},
      {"softpipe", QualityPreset::Low},
      {"Software Rasterizer", QualityPreset::Low},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", QualityPreset::High},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", QualityPreset::High},
      {"", QualityPreset::High},
      {"WebKit WebGL", QualityPreset::Medium},  // a browser's masked renderer: likely a phone
  };
  for (const Row& r : rows) EXPECT_EQ(RenderQuality::defaultFor(r.renderer), r.expected) << r.renderer;
}

class QualitySettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::instance().set(QualitySetting::kKey, "");
    // Collects log lines so that the tests can count warnings as well as read them.
    sink_ = Log::instance().addSink([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    Log::instance().removeSink(sink_);
    // The setting is shared by the whole process, so later tests start from a known preset and not
    // from the last value tried here.
    Settings::instance().set(QualitySetting::kKey, "high");
  }
  // Changes only the shared setting; a QualitySetting notices at its next call to current.
  void set(const char* value) { Settings::instance().set(QualitySetting::kKey, value); }
  std::vector<std::string> lines;

 private:
  int sink_ = 0;
};

TEST_F(QualitySettingTest, UnknownValueFallsBackToTheDefaultWithOneLogLine) {
  // Two followers with different renderer names, so the same bad value leads to different
  // defaults, low and high.
  QualitySetting onSoftware("llvmpipe (LLVM 15.0.6, 256 bits)"), onGpu("Mesa Intel(R) UHD Graphics 620");
  set("ultra");
  EXPECT_EQ(onSoftware.current().preset, QualityPreset::Low);
  // The repeated call stands for the next frame and must not log the same value again.
  EXPECT_EQ(onSoftware.current().preset, QualityPreset::Low);
  EXPECT_EQ(onGpu.current().preset, QualityPreset::High);
  ASSERT_EQ(lines.size(), 2u) << "one line per follower, not one per frame";
  EXPECT_EQ(lines[0], "render: graphics_quality \"ultra\" is not low, medium, high or auto; using low");
  EXPECT_EQ(lines[1], "render: graphics_quality \"ultra\" is not low, medium, high or auto; using high");

  lines.clear();
  for (const char* quiet : {"auto", "medium"}) {
    set(quiet);
    onSoftware.current();
  }
  // Removes the setting altogether, which is a different case from holding a value that names no
  // preset.
  Settings::instance().clear();
  EXPECT_EQ(onSoftware.current().preset, QualityPreset::Low) << "absent: the default";
  EXPECT_TRUE(lines.empty()) << "auto, a preset's name and no setting at all are not errors";
}

TEST_F(QualitySettingTest, AChangeIsSeenAtTheNextCall) {
  QualitySetting q("llvmpipe");
  set("high");
  EXPECT_EQ(q.current().preset, QualityPreset::High);
  set("medium");
  EXPECT_EQ(q.current().preset, QualityPreset::Medium);
  EXPECT_EQ(q.current().shadowMapSize, 1024);
  set("auto");
  // `auto` goes back to the default for the renderer name, which for llvmpipe is low.
  EXPECT_EQ(q.current().preset, QualityPreset::Low);
}

// The renderer reads the setting at each frame: the frame after a change is drawn at the new
// preset (here: the shadow under a box disappears at low and returns at high), and the picture
// keeps the window's full size whatever the resolution scale.
TEST(RenderQualityFrameTest, ChangingTheSettingActsOnTheNextFrame) {
  // Must come first: it makes the GL context current, which the renderer needs from init onwards,
  // or skips the test.
  KB_REQUIRE_GL();
  constexpr int kW = 160, kH = 120;
  Settings::instance().set(QualitySetting::kKey, "high");
  Renderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.init(&error)) << error;
  World world;
  SceneObject* camObj = world.spawn("Camera");
  camObj->transform().setPosition({0, 6, -7});
  camObj->transform().lookAt(glm::vec3(0, 0, 0));
  Camera& cam = camObj->addComponent<Camera>();
  cam.isMain = true;
  cam.clearFlags = Camera::Clear::Color;
  SceneObject* sunObj = world.spawn("Sun");
  sunObj->transform().setEulerAngles({70, 20, 0});
  sunObj->addComponent<DirectionalLight>();
  auto addMesh = [&](MeshKind kind, glm::vec3 pos, glm::vec3 size, bool isStatic) {
    SceneObject* o = world.spawn("Mesh");
    o->transform().setPosition(pos);
    MeshRenderer& r = o->addComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    r.material.color = {0.8f, 0.8f, 0.8f, 1};
    r.isStatic = isStatic;
  };
  addMesh(MeshKind::Plane, {0, 0, 0}, {20, 1, 20}, true);
  // The box has side 1 and its centre at height 1.5, so it floats one unit above the floor and the
  // camera can see the shadow beneath it.
  addMesh(MeshKind::Box, {0, 1.5f, 0}, glm::vec3(1.0f), false);
  glm::vec3 dir = glm::normalize(sunObj->transform().forward());
  // Follows the light from the box's centre down to the floor. The height must fall by 1.5, so the
  // step along `dir` is 1.5 / -dir.y, about 1.6 for a sun pitched at 70 degrees. The point lands
  // near (0.19, 0, 0.51).
  glm::vec3 shadowPoint = glm::vec3(0, 1.5f, 0) + dir * (1.5f / -dir.y);
  // Draws a new frame and returns the brightness of the pixel that shows the world point `p`.
  // Since each call renders, a changed setting has its effect here without further steps.
  auto lum = [&](glm::vec3 p) {
    glm::vec4 c = cam.projectionMatrix(static_cast<float>(kW) / kH) * cam.viewMatrix() * glm::vec4(p, 1);
    // Dividing by w gives -1 to 1 on both axes, which is scaled to pixels with y turned over, as
    // row 0 is the top. The middle of the view becomes pixel (80, 60).
    int x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * kW), y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * kH);
    renderer.render(world, kW, kH, false);
    std::vector<std::uint8_t> px = renderer.readPixels();
    // Always 160 * 120 * 4 = 76800 bytes, even at low, where the scene is drawn at half scale.
    EXPECT_EQ(px.size(), static_cast<std::size_t>(kW * kH * 4));
    const std::uint8_t* q = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
    // A whole-number brightness with weights 3, 6 and 1 out of 10; a grey pixel of 200 gives 200.
    return (q[0] * 3 + q[1] * 6 + q[2]) / 10;
  };
  // Compares the shadow with a spot 2.5 units to the side, on the same floor but clear of the
  // box's shadow. A clearly positive result means a shadow is there.
  auto shade = [&]() { return lum(shadowPoint + glm::vec3(2.5f, 0, 0)) - lum(shadowPoint); };

  EXPECT_GT(shade(), 30) << "high: the box casts its shadow";
  // Read after shade, because the renderer takes up the setting when it draws a frame.
  EXPECT_EQ(renderer.quality().preset, QualityPreset::High);
  Settings::instance().set(QualitySetting::kKey, "low");
  // Without a shadow the two spots differ only slightly, in either direction, hence the absolute
  // value.
  EXPECT_LT(std::abs(shade()), 10) << "low: no shadow map, from the first frame after the change";
  EXPECT_EQ(renderer.quality().preset, QualityPreset::Low);
  Settings::instance().set(QualitySetting::kKey, "medium");
  EXPECT_GT(shade(), 30) << "medium: shadows again, from a smaller map";
  // Going up again checks that the larger shadow map returns after both none and a smaller one.
  Settings::instance().set(QualitySetting::kKey, "high");
  EXPECT_GT(shade(), 30);
}

}  // namespace
}  // namespace kb
