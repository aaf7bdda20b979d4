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
// main menu loaded and its first frame drawn (the window and GL context opened before, timed
// apart). Every figure comes from a process of its own, the ways taking turns.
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

#include <unistd.h>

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

// One measurement in this process (the pictures atlas is the process's, so each world that shows
// the menu gets a process of its own): "start" prints the start-up in ms, a way prints the first
// and the later tap to first level frame.
int one(const std::string& preset, const std::string& wayName, int level) {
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
  const double windowMs = ms(Clock::now() - begin);
  kb::Settings::instance().set(kb::QualitySetting::kKey, preset);
  if (wayName == "start") {
    const Clock::time_point s = Clock::now();
    Game g;
    GameConstants::resetToInitialValues();
    g.w.scenes().loadNow(GameConstants::MAIN_SCREEN);
    g.frame(false);
    std::printf("%.3f %.3f %s\n", ms(Clock::now() - s), windowMs,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return 0;
  }
  for (const Way& way : kWays) {
    if (wayName != way.name) continue;
    if (way.baked)
      unsetenv("KEEPBLADE_NAV_BAKE");
    else
      setenv("KEEPBLADE_NAV_BAKE", "off", 1);
    Game g;
    g.w.scenes().setSliceBudget(way.budget);
    g.menu();
    const double first = g.tap(level, way.capped);
    g.menu();
    const double later = g.tap(level, way.capped);
    std::printf("%.3f %.3f\n", first, later);
    return 0;
  }
  return 2;
}

// Runs one measurement in a process of its own and reads its figures.
std::vector<double> child(const std::string& args) {
  std::vector<double> out;
  char exe[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return out;
  FILE* p = popen((std::string(exe) + " --one " + args).c_str(), "r");
  if (!p) return out;
  double a = 0, b = 0;
  if (std::fscanf(p, "%lf %lf", &a, &b) == 2) out = {a, b};
  char rest[512] = {};
  if (std::fgets(rest, sizeof rest, p) && out.size() == 2 && args.find("start") != std::string::npos)
    std::printf("GL renderer:%s", rest);
  pclose(p);
  return out;
}

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--one") return one(argv[2], argv[3], std::atoi(argv[4]));
  std::vector<int> levels{0, 1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<std::string> presets{"low", "high"};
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
        if (kb::RenderQuality::parse(name)) presets.push_back(name);
    } else {
      std::fprintf(stderr, "usage: bench_loading [--levels 0,3,8] [--presets low,high] [--runs N]\n");
      return 2;
    }
  }
  std::printf("bench_loading: %dx%d off-screen, each figure a process of its own, medians of %d\n", kW, kH, runs);
  for (const std::string& p : presets) {
    std::vector<double> starts, windows;
    for (int i = 0; i < runs + 1; ++i) {
      const std::vector<double> f = child(p + " start 0");
      if (f.size() == 2 && i > 0) {  // the first warms the sound cache and the OS's file cache
        starts.push_back(f[0]);
        windows.push_back(f[1]);
      }
    }
    std::printf(
        "\npreset %s: start-up to the first menu frame: %.1f ms (engine, menu scene, first frame drawn), "
        "after %.1f ms opening the window and GL context\n",
        p.c_str(), median(starts), median(windows));
    std::printf("  tap to first level frame, ms (first load in the process / a later load)\n  level");
    for (const Way& way : kWays) std::printf("  %17s", way.name);
    std::printf("  budget/capped\n");
    for (int level : levels) {
      std::vector<std::vector<double>> first(std::size(kWays)), later(std::size(kWays));
      for (int run = 0; run < runs; ++run)
        for (std::size_t k = 0; k < std::size(kWays); ++k) {
          const std::vector<double> f = child(p + " " + kWays[k].name + " " + std::to_string(level));
          if (f.size() != 2) continue;
          first[k].push_back(f[0]);
          later[k].push_back(f[1]);
        }
      std::printf("  %5d", level);
      for (std::size_t k = 0; k < std::size(kWays); ++k)
        std::printf("  %7.1f / %7.1f", median(first[k]), median(later[k]));
      std::printf("  %.2f / %.2f\n", median(first[0]) / median(first[3]), median(later[0]) / median(later[3]));
      std::fflush(stdout);
    }
  }
  return 0;
}
