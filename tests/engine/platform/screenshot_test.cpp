// Off-screen capture: a PNG of the asked size with the scene in it, and clear errors otherwise.
#include "engine/platform/screenshot.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/window_state.h"
#include "engine/render/render.h"

namespace kb {
namespace {

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this file in parallel.
    dir = std::filesystem::path(KB_BINARY_DIR) / "screenshot_test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    SceneObject* cam = world.spawn("Camera");
    cam->transform().setPosition({0, 0, -4});
    Camera& c = cam->addComponent<Camera>();
    c.clearFlags = Camera::Clear::Color;
    c.clearColor = {0, 0, 1, 1};
    world.spawn("Box")->addComponent<MeshRenderer>().material.color = {1, 0, 0, 1};
  }
  // Skips only when this machine cannot make any off-screen GL context.
  static bool glAvailable(std::string* why) {
    GlWindowConfig c;
    c.width = c.height = 16;
    c.offscreen = true;
    c.visible = false;
    return GlWindow::open(c, why) != nullptr;
  }
  std::filesystem::path dir;
  World world;
};

#define KB_REQUIRE_OFFSCREEN_GL()                                              \
  do {                                                                         \
    std::string why_;                                                          \
    if (!glAvailable(&why_)) GTEST_SKIP() << "no off-screen OpenGL: " << why_; \
  } while (0)

TEST_F(ScreenshotTest, WritesAPngOfTheAskedSizeAfterTheAskedGameTime) {
  ScreenshotOptions o;
  o.file = (dir / "sub" / "shot.png").string();  // missing folders are made
  o.width = 96;
  o.height = 54;
  o.seconds = 0.5f;
  o.samples = 0;
  KB_REQUIRE_OFFSCREEN_GL();
  ASSERT_TRUE(captureScreenshot(world, o));
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(o.file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 96);
  EXPECT_EQ(h, 54);
  const unsigned char* centre = px + (27 * 96 + 48) * 4;
  EXPECT_GT(centre[0], 60);  // the box, lit only by ambient light, still reads red
  EXPECT_LT(centre[2], 60);
  const unsigned char* corner = px + (2 * 96 + 2) * 4;
  EXPECT_GT(corner[2], 200);  // the clear colour
  stbi_image_free(px);
  EXPECT_NEAR(world.time(), 0.5, 1.0 / 60 + 1e-6);
  EXPECT_EQ(world.service<WindowState>(), nullptr) << "the capture's window state is gone afterwards";
}

TEST_F(ScreenshotTest, InputSeesTheCaptureSize) {
  Input input;
  input.install(world);
  ScreenshotOptions o;
  o.file = (dir / "input.png").string();
  o.width = 80;
  o.height = 40;
  o.samples = 0;
  KB_REQUIRE_OFFSCREEN_GL();
  ASSERT_TRUE(captureScreenshot(world, o));
  EXPECT_EQ(input.screenSize(), glm::vec2(80, 40));
}

TEST_F(ScreenshotTest, BadRequestsFailWithoutWriting) {
  ScreenshotOptions o;
  o.width = 64;
  o.height = 64;
  EXPECT_FALSE(captureScreenshot(world, o)) << "no file name";
  o.file = (dir / "big.png").string();
  o.width = 0;
  EXPECT_FALSE(captureScreenshot(world, o));
  EXPECT_FALSE(std::filesystem::exists(o.file));
  // A file inside a path that is a regular file cannot be written.
  std::filesystem::create_directories(dir);
  {
    std::FILE* f = std::fopen((dir / "plain").string().c_str(), "w");
    std::fclose(f);
  }
  o.width = 32;
  o.height = 32;
  o.file = (dir / "plain" / "x.png").string();
  EXPECT_FALSE(captureScreenshot(world, o));
}

}  // namespace
}  // namespace kb
