// bench_render_scenes [--frames N] [--presets low,medium,high]
//
// Frames per second of the main menu (its 3D backdrop and UI), of the arena and of story levels 0, 3
// and 8 in play (after the opening is skipped as a player would, the hero walking in) at 1280x720
// off-screen, for each graphics quality preset, with each preset's frame time against low's. A frame is the world's
// frame, render and glFinish, as a window without vsync would run. The GL renderer and the preset's parts are printed
// with the figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "app/engine_setup.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/window_state.h"
#include "engine/render/render_quality.h"
#include "engine/render/renderer.h"
#include "state/game_constants.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 1280, kH = 720;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Where a frame's time goes: the world (game, physics, animation, UI layout), render() on the
// calling thread (collect, pack, GL calls: the driver's vertex work runs here) and the wait for
// the rasteriser to finish.
struct Rate {
  double medianMs = 0, p95Ms = 0, worldMs = 0, renderMs = 0, finishMs = 0;
  int drawCalls = 0, uiQuads = 0, instances = 0, staticTriangles = 0;
};

Rate measure(kb::World& w, kb::Renderer& r, int frames) {
  std::vector<double> t, world, render, finish;
  for (int f = 0; f < frames; ++f) {
    auto a = Clock::now();
    w.frame(1.0f / 60.0f);
    auto b = Clock::now();
    r.render(w, kW, kH, false);
    auto c = Clock::now();
    r.finish();
    auto d = Clock::now();
    t.push_back(ms(d - a));
    world.push_back(ms(b - a));
    render.push_back(ms(c - b));
    finish.push_back(ms(d - c));
  }
  Rate rate;
  rate.medianMs = median(t);
  std::sort(t.begin(), t.end());
  rate.p95Ms = t[std::min(t.size() - 1, t.size() * 95 / 100)];
  rate.worldMs = median(world);
  rate.renderMs = median(render);
  rate.finishMs = median(finish);
  rate.drawCalls = r.stats().drawCalls;
  rate.uiQuads = r.stats().uiQuads;
  rate.instances = r.stats().instances;
  rate.staticTriangles = r.stats().staticTriangles;
  return rate;
}

// One scene in a fresh world, warmed up for `warm` seconds (with the script, if any), then timed
// at each preset; the preset changes between runs as a settings screen would change it.
void benchScene(kb::Renderer& r, const char* label, const char* scene, const std::string& script, double warm,
                const std::vector<kb::QualityPreset>& presets, int frames, int level = -1) {
  kb::World w;
  app::EngineSetup setup;
  setup.dataDir = KB_SOURCE_DIR "/data";
  kb::Input& input = app::installEngine(w, setup);
  input.setScreenSize({kW, kH});
  kb::WindowState state;
  state.setPixelSize({kW, kH});
  w.setService<kb::WindowState>(&state);
  std::unique_ptr<kb::InputScriptPlayer> player;
  if (!script.empty()) {
    player = std::make_unique<kb::InputScriptPlayer>(kb::InputScript::load(script), input);
    player->install(w);
  }
  GameConstants::resetToInitialValues();
  if (level >= 0) GameConstants::currentLevel = level;
  w.scenes().loadNow(scene);
  // Warm-up frames are rendered too, so that the atlases and meshes are made before timing.
  for (int f = 0; f < static_cast<int>(warm * 60.0); ++f) {
    w.frame(1.0f / 60.0f);
    if (f % 10 == 0) r.render(w, kW, kH, false);
  }
  // The presets take turns in rounds of a few frames each (three untimed after each change), so a
  // machine whose speed drifts, shared as it is, weighs on all of them alike.
  constexpr int kRounds = 6;
  std::vector<std::vector<Rate>> rounds(presets.size());
  for (int round = 0; round < kRounds; ++round)
    for (std::size_t i = 0; i < presets.size(); ++i) {
      kb::Settings::instance().set(kb::QualitySetting::kKey, kb::RenderQuality::name(presets[i]));
      for (int f = 0; f < 3; ++f) {
        w.frame(1.0f / 60.0f);
        r.render(w, kW, kH, false);
      }
      rounds[i].push_back(measure(w, r, std::max(2, frames / kRounds)));
    }
  double lowMs = 0.0;
  for (std::size_t i = 0; i < presets.size(); ++i) {
    auto pick = [&](double Rate::*field) {
      std::vector<double> v;
      for (const Rate& x : rounds[i]) v.push_back(x.*field);
      return median(v);
    };
    const Rate& last = rounds[i].back();
    const double medianMs = pick(&Rate::medianMs);
    if (presets[i] == kb::QualityPreset::Low) lowMs = medianMs;
    std::printf(
        "%-9s %-6s  median %7.2f ms  p95 %7.2f ms  = %6.1f fps  %s  (world %.2f, render %.2f, finish %.2f ms; %d "
        "draw calls, %d ui quads, %d instances, %d static triangles)\n",
        label, kb::RenderQuality::name(presets[i]), medianMs, pick(&Rate::p95Ms), 1000.0 / medianMs,
        lowMs > 0.0 ? ("x" + std::to_string(medianMs / lowMs).substr(0, 4) + " low").c_str() : "", pick(&Rate::worldMs),
        pick(&Rate::renderMs), pick(&Rate::finishMs), last.drawCalls, last.uiQuads, last.instances,
        last.staticTriangles);
    std::fflush(stdout);
  }
  w.setService<kb::WindowState>(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 60;
  std::vector<kb::QualityPreset> presets = {kb::QualityPreset::Low, kb::QualityPreset::Medium, kb::QualityPreset::High};
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      frames = std::max(5, std::atoi(argv[++i]));
    } else if (a == "--presets" && i + 1 < argc) {
      presets.clear();
      std::stringstream list(argv[++i]);
      std::string name;
      while (std::getline(list, name, ',')) {
        auto p = kb::RenderQuality::parse(name);
        if (!p) {
          std::fprintf(stderr, "bench_render_scenes: --presets: \"%s\" is not low, medium or high\n", name.c_str());
          return 2;
        }
        presets.push_back(*p);
      }
    } else {
      std::fprintf(stderr, "usage: bench_render_scenes [--frames N] [--presets low,medium,high]\n");
      return 2;
    }
  }
  app::registerAllTypes();
  kb::GlWindowConfig c;
  c.offscreen = true;
  c.visible = false;
  c.vsync = false;
  c.width = kW;
  c.height = kH;
  std::string error;
  auto window = kb::GlWindow::open(c, &error);
  if (!window) {
    std::fprintf(stderr, "bench_render_scenes: %s\n", error.c_str());
    return 1;
  }
  kb::Renderer renderer;
  if (!renderer.init(&error)) {
    std::fprintf(stderr, "bench_render_scenes: %s\n", error.c_str());
    return 1;
  }
  std::printf("GL renderer: %s; %dx%d off-screen, %d timed frames a preset in 6 rounds, medians of the rounds\n",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), kW, kH, frames);
  for (kb::QualityPreset p : presets) {
    kb::RenderQuality q = kb::RenderQuality::of(p);
    std::printf("  %-6s: 3D view at %.0f%%, shadows %s, %dx MSAA, surface detail %s, frame cap %d, vsync %s\n",
                kb::RenderQuality::name(p), q.resolutionScale * 100.0f,
                q.shadowMapSize ? (std::to_string(q.shadowMapSize) + "^2").c_str() : "off", q.msaaSamples,
                q.surfaceDetail ? "on" : "off", q.maxFps, q.vsync ? "on" : "off");
  }
  benchScene(renderer, "MainMenu", "MainMenu", "", 3.0, presets, frames);
  benchScene(renderer, "Arena", "Arena", KB_SOURCE_DIR "/shots/scripts/exploring.txt", 6.5, presets, frames);
  // The story levels the issue of preset costs named, the hero walking in from his start.
  for (int level : {0, 3, 8}) {
    const std::string label = "Level" + std::to_string(level);
    benchScene(renderer, label.c_str(), "GamePlay", KB_SOURCE_DIR "/shots/scripts/exploring.txt", 6.5, presets, frames,
               level);
  }
  return 0;
}
