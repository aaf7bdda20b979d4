#include "engine/platform/window_loop.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/sdl_event_feed.h"
#include "engine/platform/window_state.h"
#include "engine/render/render_quality.h"
#include "engine/render/renderer.h"

namespace kb {

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wl || !*wl)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return driver != "offscreen" && driver != "dummy" && !driver.empty();
}

int runWindowed(World& world, const WindowOptions& o) {
  GlWindowConfig c;
  c.title = o.title;
  c.width = o.width;
  c.height = o.height;
  c.fullscreen = o.fullscreen;
  c.vsync = o.vsync;
  std::string error;
  auto window = GlWindow::open(c, &error);
  if (!window) {
    std::fprintf(stderr, "keepblade: %s\n", error.c_str());
    return 1;
  }
  Renderer renderer;
  renderer.setSamples(o.samples);
  if (!renderer.init(&error)) {
    std::fprintf(stderr, "keepblade: %s\n", error.c_str());
    return 1;
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);

  WindowState state;
  state.setFullscreen(o.fullscreen);
  WindowState* previous = world.service<WindowState>();
  world.setService<WindowState>(&state);
  Input* input = world.service<Input>();
  SdlEventFeed feed(input, &state);

  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  const Uint64 start = last;
  bool running = true;
  bool vsyncAsked = o.vsync;
  // The `fullscreen` setting is followed whenever it changes (a settings screen); F11 toggles
  // the window on its own in between.
  std::string fullscreenSeen = Settings::instance().get("fullscreen", "");
  while (running) {
    Uint64 frameStart = SDL_GetPerformanceCounter();
    glm::ivec2 px = window->drawableSize();
    feed.setSizes(px, window->windowSize());
    state.beginEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      SdlEventFeed::Result r = feed.handle(&e);
      if (r.quit) running = false;
      if (r.toggleFullscreen) {
        window->setFullscreen(!window->fullscreen());
        state.setFullscreen(window->fullscreen());
      }
    }
    if (const std::string fs = Settings::instance().get("fullscreen", ""); fs != fullscreenSeen) {
      fullscreenSeen = fs;
      window->setFullscreen(Settings::instance().getBool("fullscreen", false));
      state.setFullscreen(window->fullscreen());
    }
    px = window->drawableSize();
    state.setPixelSize(px);
    if (input) input->setScreenSize(glm::vec2(px));

    Uint64 now = SDL_GetPerformanceCounter();
    float delta = static_cast<float>(static_cast<double>(now - last) / freq);
    last = now;
    world.frame(delta);
    // Mouse look's capture, as play and the panels asked for it during the frame.
    if (input && (SDL_GetRelativeMouseMode() == SDL_TRUE) != input->pointerCaptured())
      SDL_SetRelativeMouseMode(input->pointerCaptured() ? SDL_TRUE : SDL_FALSE);
    if (state.quitRequested() || world.quitRequested()) running = false;

    renderer.render(world, px.x, px.y, true);
    // The graphics quality may turn vsync off (only where the options allow it) and cap the rate.
    const RenderQuality& quality = renderer.quality();
    bool wantVsync = o.vsync && quality.vsync;
    if (wantVsync != vsyncAsked) {
      vsyncAsked = wantVsync;
      if (!wantVsync || (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0)) SDL_GL_SetSwapInterval(0);
    }
    window->swap();

    if (o.maxSeconds > 0 && static_cast<double>(SDL_GetPerformanceCounter() - start) / freq >= o.maxSeconds)
      running = false;
    int maxFps = o.maxFps;
    if (quality.maxFps > 0 && (maxFps <= 0 || quality.maxFps < maxFps)) maxFps = quality.maxFps;
    if (maxFps > 0) {
      double budget = 1.0 / static_cast<double>(maxFps);
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }
  world.setService<WindowState>(previous);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  return 0;
}

}  // namespace kb
