// The real-time loop, run on SDL's off-screen driver so that no display is needed.
#include "engine/platform/window_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/window_state.h"
#include "engine/render/render.h"

namespace kb {
namespace {

// Asks the window loop to quit from game code after a number of frames.
class QuitAfter : public Behaviour {
 public:
  int frames = 5;
  int seen = 0;
  bool hadWindowState = false;
  void update() override {
    WindowState* s = WindowState::of(world());
    hadWindowState = hadWindowState || s != nullptr;
    if (++seen >= frames && s) s->requestQuit();
  }
};

class WindowLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    GlWindowConfig c;
    c.width = c.height = 16;
    std::string why;
    if (!GlWindow::open(c, &why)) GTEST_SKIP() << "no off-screen OpenGL: " << why;
    SceneObject* cam = world.spawn("Camera");
    cam->addComponent<Camera>().isMain = true;
    input.install(world);
  }
  void TearDown() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
  World world;
  Input input;
};

TEST_F(WindowLoopTest, GameCodeCanEndTheLoopAndSeesTheWindowState) {
  QuitAfter& q = world.spawn("Quitter")->addComponent<QuitAfter>();
  WindowOptions o;
  o.width = 320;
  o.height = 180;
  o.maxSeconds = 20;  // a safety net only
  EXPECT_EQ(runWindowed(world, o), 0);
  EXPECT_EQ(q.seen, 5);
  EXPECT_TRUE(q.hadWindowState);
  EXPECT_EQ(world.service<WindowState>(), nullptr);
  EXPECT_EQ(input.screenSize(), glm::vec2(320, 180)) << "Input learns the drawable size";
}

// The game's own quit request (World::quit) ends a window run as it ends a headless one.
class WorldQuit : public Behaviour {
 public:
  int seen = 0;
  void update() override {
    if (++seen == 3) world().quit();
  }
};

TEST_F(WindowLoopTest, WorldQuitEndsTheLoop) {
  WorldQuit& q = world.spawn("Quitter")->addComponent<WorldQuit>();
  WindowOptions o;
  o.width = 64;
  o.height = 64;
  o.maxSeconds = 20;
  EXPECT_EQ(runWindowed(world, o), 0);
  EXPECT_EQ(q.seen, 3);
}

TEST_F(WindowLoopTest, RunsInRealTimeUnderTheFrameCap) {
  WindowOptions o;
  o.width = 64;
  o.height = 64;
  o.vsync = false;
  o.maxFps = 50;
  o.maxSeconds = 0.3f;
  EXPECT_EQ(runWindowed(world, o), 0);
  // Real deltas drive the game clock; the cap keeps the count at or below 50 per second however
  // fast the machine is (a loaded machine may run fewer frames, never more).
  EXPECT_GE(world.frameCount(), 1);
  EXPECT_LE(world.frameCount(), 17);
  EXPECT_GT(world.time(), 0.0);
  EXPECT_LE(world.time(), world.frameCount() * (1.0 / 3.0) + 1e-6);
}

TEST(WindowLoop, NoDisplayWithoutDisplayVariables) {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if ((x && *x) || (w && *w)) GTEST_SKIP() << "a display is configured here";
  EXPECT_FALSE(displayAvailable());
}

}  // namespace
}  // namespace kb
