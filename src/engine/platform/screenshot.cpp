/*
 * Renders a World to a PNG in one call. It opens a hidden window for the GL context, lends the
 * World a WindowState of the requested size, advances game time in fixed steps, draws once, reads
 * the pixels back and writes the file. Anything that can fail before the World is touched is
 * checked first.
 */
#include "engine/platform/screenshot.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/window_state.h"
#include "engine/render/png_file.h"
#include "engine/render/renderer.h"

namespace kb {

bool captureScreenshot(World& world, const ScreenshotOptions& o) {
  auto fail = [](const std::string& why) {
    std::fprintf(stderr, "keepblade: screenshot: %s\n", why.c_str());
    return false;
  };
  if (o.file.empty()) return fail("no file name given");
  if (o.width <= 0 || o.height <= 0 || o.width > 8192 || o.height > 8192)
    return fail("size " + std::to_string(o.width) + "x" + std::to_string(o.height) + " is out of range");

  GlWindowConfig c;
  c.width = o.width;
  c.height = o.height;
  c.offscreen = true;
  c.visible = false;
  c.resizable = false;
  c.highDpi = false;
  c.vsync = false;
  std::string error;
  auto window = GlWindow::open(c, &error);
  if (!window) {
    // No off-screen driver in this SDL: a hidden window on the regular driver also renders.
    c.offscreen = false;
    std::string second;
    window = GlWindow::open(c, &second);
    // Reports the first error, about the off-screen driver; the second try's reason is dropped.
    if (!window) return fail(error);
  }
  // Declared after the window, so it is destroyed first, while the GL context still exists.
  Renderer renderer;
  renderer.setSamples(o.samples);
  if (!renderer.init(&error)) return fail(error);

  WindowState state;
  state.setPixelSize({o.width, o.height});
  // The WindowState is a local, so the previous service is put back before this function returns.
  WindowState* previous = world.service<WindowState>();
  world.setService<WindowState>(&state);
  if (Input* input = world.service<Input>())
    input->setScreenSize(glm::vec2(static_cast<float>(o.width), static_cast<float>(o.height)));

  // Run until `seconds` of game time have passed; a time scale of 0 cannot stall the capture.
  float step = o.step > 0 ? o.step : 1.0f / 60.0f;
  long nominal = std::lround(std::max(0.0f, o.seconds) / step);
  double start = world.time();
  // The limit bounds the run when game time lags: 1 second at 1/60 is nominally 60 frames, so at
  // most 488 are run.
  for (long i = 0; i < nominal * 8 + 8; ++i) {
    // A quarter step of slack absorbs rounding, which could otherwise add a frame. With seconds at
    // 0 it stops before the first frame.
    if (world.time() - start >= o.seconds - step * 0.25) break;
    world.frame(step);
  }
  renderer.render(world, o.width, o.height, false);
  std::vector<std::uint8_t> pixels = renderer.readPixels();
  world.setService<WindowState>(previous);

  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(o.file).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!PngFile::write(o.file, o.width, o.height, pixels, &error)) return fail(error);
  return true;
}

}  // namespace kb
