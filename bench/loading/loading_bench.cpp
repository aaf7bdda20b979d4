// bench_loading [--levels 0,3,8] [--presets low,high] [--runs N]
//
// Tap to first level frame: in a world that shows the main menu (warmed up and drawn), the level
// tile's own call (MainMenus::PlayLevel), then frames as a window runs them (the world's frame with
// its real delta, render, glFinish at 1280x720 off-screen) until the first frame that draws the
// level. Each run times the first load of a level in a fresh world (every level file read) and a
// later one (back to the menu, tapped again). The ways of loading, side by side, in turn:
//   budget  12 ms slices, baked navigation meshes (the game now)
//   built   12 ms slices, every mesh built at load (KEEPBLADE_NAV_BAKE=off)
//   step    one step a frame, no frame cap, baked meshes
//   capped  one step a frame held to 60 fps, meshes built (the loading before either change)
// Then start-up to the first menu frame: a fresh renderer and world with the engine installed, the
// main menu loaded and its first frame drawn (the window and GL context are opened once, timed
// apart).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <epoxy/gl.h>

#include "app/engine_setup.h"
#include "engine/core/core.h"
#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/window_state.h"
#include "engine/render/render_quality.h"
#include "engine/render/renderer.h"
#include "state/game_constants.h"
#include "ui/main_menus.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 1280, kH = 720;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Way {
  const char* name;
  double budget;  // seconds of loading work a frame; 0: one step
  bool baked;
  bool capped;
};
const Way kWays[] = {
    {"budget", 0.012, true, false},
    {"built", 0.012, false, false},
    {"step", 0.0, true, false},
    {"capped", 0.0, false, true},
};

// A world over the shipped data as the game installs it, drawn at 1280x720.
// Each has a renderer of its own, as a program has: a renderer's atlases keep what every world
// gave them.
struct Game {
  kb::Renderer r;
  kb::World w;
  kb::WindowState state;
  Clock::time_point last = Clock::now();
  Game() {
    std::string error;
    if (!r.init(&error)) std::fprintf(stderr, "bench_loading: %s\n", error.c_str());
    app::EngineSetup setup;
    setup.dataDir = KB_SOURCE_DIR "/data";
    kb::Input& input = app::installEngine(w, setup);
    input.setScreenSize({kW, kH});
    state.setPixelSize({kW, kH});
    w.setService<kb::WindowState>(&state);
  }
  ~Game() {
    w.unloadScene();
    w.setService<kb::WindowState>(nullptr);
  }
  // One frame as the window loop runs it; `capped` holds it to 1/60 s as a 60 fps cap would.
  void frame(bool capped) {
    const Clock::time_point start = Clock::now();
    w.frame(static_cast<float>(std::chrono::duration<double>(start - last).count()));
    last = start;
    r.render(w, kW, kH, false);
    r.finish();
    if (capped) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
  }
  void menu() {
    GameConstants::resetToInitialValues();
    GameConstants::unlockedLevel = 8;
    w.scenes().loadNow(GameConstants::MAIN_SCREEN);
    for (int f = 0; f < 30; ++f) frame(false);
  }
  // Milliseconds from the frame of the tap to the end of the first frame that draws the level.
  double tap(int level, bool capped) {
    MainMenus* menus = nullptr;
    for (MainMenus* m : w.findObjectsOfType<MainMenus>()) menus = m;
    if (!menus) return -1.0;
    const Clock::time_point start = Clock::now();
    menus->PlayLevel(level);
    for (int f = 0; f < 2000; ++f) {
      frame(capped);
      if (w.scenes().activeSceneName() == GameConstants::GAMEPLAY_SCREEN) return ms(Clock::now() - start);
    }
    return -1.0;
  }
};

std::vector<int> listOf(const char* text) {
  std::vector<int> out;
  std::stringstream s(text);
  std::string item;
  while (std::getline(s, item, ',')) out.push_back(std::atoi(item.c_str()));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> levels{0, 1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<kb::QualityPreset> presets{kb::QualityPreset::Low, kb::QualityPreset::High};
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--levels" && i + 1 < argc) {
      levels = listOf(argv[++i]);
    } else if (a == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--presets" && i + 1 < argc) {
      presets.clear();
      std::stringstream list(argv[++i]);
      std::string name;
      while (std::getline(list, name, ','))
        if (auto p = kb::RenderQuality::parse(name)) presets.push_back(*p);
    } else {
      std::fprintf(stderr, "usage: bench_loading [--levels 0,3,8] [--presets low,high] [--runs N]\n");
      return 2;
    }
  }
  const Clock::time_point begin = Clock::now();
  app::registerAllTypes();
  // The game's log lines ("CL:3") are not the bench's; warnings still show.
  kb::Log::instance().addSink([](const std::string& line) {
    if (kb::Log::isWarning(line)) std::fprintf(stderr, "%s\n", line.c_str());
  });
  kb::GlWindowConfig c;
  c.offscreen = true;
  c.visible = false;
  c.vsync = false;
  c.width = kW;
  c.height = kH;
  std::string error;
  auto window = kb::GlWindow::open(c, &error);
  if (!window) {
    std::fprintf(stderr, "bench_loading: %s\n", error.c_str());
    return 1;
  }
  std::printf("GL renderer: %s; %dx%d off-screen; window and GL context opened in %.1f ms\n",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), kW, kH, ms(Clock::now() - begin));

  for (kb::QualityPreset p : presets) {
    kb::Settings::instance().set(kb::QualitySetting::kKey, kb::RenderQuality::name(p));
    std::vector<double> starts;
    for (int i = 0; i < runs + 1; ++i) {
      const Clock::time_point s = Clock::now();
      Game g;
      GameConstants::resetToInitialValues();
      g.w.scenes().loadNow(GameConstants::MAIN_SCREEN);
      g.frame(false);
      if (i > 0) starts.push_back(ms(Clock::now() - s));  // the first warms the sound cache and the OS's
    }
    std::printf("\npreset %s: start-up to the first menu frame (engine, menu scene, first frame): median %.1f ms\n",
                kb::RenderQuality::name(p), median(starts));
    std::printf("  tap to first level frame, ms (median of %d; first load in a fresh world / a later load)\n", runs);
    std::printf("  level");
    for (const Way& way : kWays) std::printf("  %17s", way.name);
    std::printf("  budget/capped\n");
    for (int level : levels) {
      std::vector<std::vector<double>> first(std::size(kWays)), later(std::size(kWays));
      for (int run = 0; run < runs; ++run)
        for (std::size_t k = 0; k < std::size(kWays); ++k) {
          const Way& way = kWays[k];
          if (way.baked)
            unsetenv("KEEPBLADE_NAV_BAKE");
          else
            setenv("KEEPBLADE_NAV_BAKE", "off", 1);
          Game g;
          g.w.scenes().setSliceBudget(way.budget);
          g.menu();
          first[k].push_back(g.tap(level, way.capped));
          g.menu();
          later[k].push_back(g.tap(level, way.capped));
        }
      std::printf("  %5d", level);
      for (std::size_t k = 0; k < std::size(kWays); ++k)
        std::printf("  %7.1f / %7.1f", median(first[k]), median(later[k]));
      std::printf("  %.2f / %.2f\n", median(first[0]) / median(first[3]), median(later[0]) / median(later[3]));
      std::fflush(stdout);
    }
  }
  unsetenv("KEEPBLADE_NAV_BAKE");
  return 0;
}
