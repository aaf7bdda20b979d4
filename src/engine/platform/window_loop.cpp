#include "engine/platform/window_loop.h"

#include <SDL.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/controller_mappings.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/host.h"
#include "engine/platform/sdl_event_feed.h"
#include "engine/platform/window_state.h"
#include "engine/render/render_quality.h"
#include "engine/render/renderer.h"

namespace kb {

bool displayAvailable() { return host::displayAvailable(); }

namespace {

// Everything one windowed run holds, on the heap: in a browser the frames run after the call that
// made it has gone.
struct WindowRun {
  World& world;
  WindowOptions options;
  std::unique_ptr<GlWindow> window;
  Renderer renderer;
  WindowState state;
  WindowState* previous = nullptr;
  Input* input = nullptr;
  std::unique_ptr<SdlEventFeed> feed;
  double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 start = 0, last = 0;
  bool vsyncAsked = false;
  std::string fullscreenSeen;

  WindowRun(World& w, const WindowOptions& o) : world(w), options(o) {}
  std::optional<double> pass();
  void finish();
};

std::optional<double> WindowRun::pass() {
  const Uint64 frameStart = SDL_GetPerformanceCounter();
  bool running = true;
  glm::ivec2 px = window->drawableSize();
  feed->setSizes(px, window->windowSize());
  state.beginEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    SdlEventFeed::Result r = feed->handle(&e);
    if (r.quit) running = false;
    if (r.toggleFullscreen) {
      window->setFullscreen(!window->fullscreen());
      state.setFullscreen(window->fullscreen());
    }
  }
  // The `fullscreen` setting is followed whenever it changes (a settings screen); F11 toggles
  // the window on its own in between.
  if (const std::string fs = Settings::instance().get("fullscreen", ""); fs != fullscreenSeen) {
    fullscreenSeen = fs;
    window->setFullscreen(Settings::instance().getBool("fullscreen", false));
    state.setFullscreen(window->fullscreen());
  }
  px = window->drawableSize();
  state.setPixelSize(px);
  if (input) input->setScreenSize(glm::vec2(px));

  const Uint64 now = SDL_GetPerformanceCounter();
  const float delta = static_cast<float>(static_cast<double>(now - last) / freq);
  last = now;
  world.frame(delta);
  // Mouse look's capture, as play and the panels asked for it during the frame.
  if (input && (SDL_GetRelativeMouseMode() == SDL_TRUE) != input->pointerCaptured())
    SDL_SetRelativeMouseMode(input->pointerCaptured() ? SDL_TRUE : SDL_FALSE);
  if (state.quitRequested() || world.quitRequested()) running = false;

  renderer.render(world, px.x, px.y, true);
  const RenderQuality& quality = renderer.quality();
  const bool loading = world.scenes().isPreparing();
  if (!host::pacesFrames()) {
    // The graphics quality may turn vsync off (only where the options allow it) and cap the rate.
    // While a scene loads in the background, nothing waits for the display: each frame builds one
    // slice of it, and a frame held back to the cap or the vsync would hold the load back too.
    const bool wantVsync = options.vsync && quality.vsync && !loading;
    if (wantVsync != vsyncAsked) {
      vsyncAsked = wantVsync;
      if (!wantVsync || (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0)) SDL_GL_SetSwapInterval(0);
    }
  }
  window->swap();

  if (options.maxSeconds > 0 && static_cast<double>(SDL_GetPerformanceCounter() - start) / freq >= options.maxSeconds)
    running = false;
  if (!running) return std::nullopt;
  int maxFps = options.maxFps;
  if (quality.maxFps > 0 && (maxFps <= 0 || quality.maxFps < maxFps)) maxFps = quality.maxFps;
  if (maxFps <= 0 || host::pacesFrames() || loading) return 0.0;
  const double budget = 1.0 / static_cast<double>(maxFps);
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
  return spent < budget ? budget - spent : 0.0;
}

void WindowRun::finish() {
  world.setService<WindowState>(previous);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

// A missing or unreadable icon leaves the desktop's default: the game plays the same without it.
void setWindowIcon(GlWindow& window, const std::string& file) {
  int w = 0, h = 0, channels = 0;
  unsigned char* rgba = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!rgba) {
    const char* why = stbi_failure_reason();
    Log::write("warning: no window icon: " + file + " (" + (why ? why : "unreadable") + ")");
    return;
  }
  window.setIcon(rgba, w, h);
  stbi_image_free(rgba);
}

}  // namespace

int runWindowed(World& world, const WindowOptions& o) {
  auto run = std::make_shared<WindowRun>(world, o);
  GlWindowConfig c;
  c.title = o.title;
  c.width = o.width;
  c.height = o.height;
  c.fullscreen = o.fullscreen;
  c.vsync = o.vsync;
  c.gles = host::pacesFrames();
  std::string error;
  run->window = GlWindow::open(c, &error);
  if (!run->window) {
    std::fprintf(stderr, "keepblade: %s\n", error.c_str());
    return 1;
  }
  setWindowIcon(*run->window, world.assets().dataDir() + "/icon.png");
  run->renderer.setSamples(o.samples);
  if (!run->renderer.init(&error)) {
    std::fprintf(stderr, "keepblade: %s\n", error.c_str());
    return 1;
  }
  // The mappings go in between the joysticks and the game controllers, so that a pad plugged in at
  // start is announced as a controller when its mapping comes from a file.
  SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS);
  ControllerMappings::addStandard(world.assets().dataDir());
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

  run->state.setFullscreen(o.fullscreen);
  run->previous = world.service<WindowState>();
  world.setService<WindowState>(&run->state);
  run->input = world.service<Input>();
  run->feed = std::make_unique<SdlEventFeed>(run->input, &run->state);
  run->start = run->last = SDL_GetPerformanceCounter();
  run->vsyncAsked = o.vsync;
  run->fullscreenSeen = Settings::instance().get("fullscreen", "");
  // The run is released once it has finished (the window and GL context go with it).
  host::runFrames([run] { return run->pass(); }, [run]() mutable { run->finish(); });
  return 0;
}

}  // namespace kb
