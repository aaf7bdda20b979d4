// render_bench [--frames N] [--data DIR] [--showroom-png FILE]
//
// 1. "boxes": 3,000 static boxes and 60 moving characters of 16 body parts; the CPU time of
//    Renderer::render (collecting the world, batching, uploading, issuing draws) per frame, and the
//    whole frame with the GPU finished (glFinish), at 1280x720.
// 2. "showroom": the Showroom scene from the data folder, frames per second off-screen at
//    1280x720 (world frame + render + finish).
// With --showroom-png the Showroom is captured after 2 s of game time instead.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/data/data.h"
#include "engine/input/input.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/screenshot.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#ifdef KB_BENCH_HAS_ANIM
#include "engine/anim/anim.h"
#endif
#ifdef KB_BENCH_HAS_UI
#include "engine/ui/ui.h"
#endif
#ifdef KB_BENCH_HAS_AUDIO
#include "engine/audio/audio.h"
#endif
#ifdef KB_BENCH_HAS_PHYSICS
#include "engine/physics/physics.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
  double mean = 0, median = 0, p95 = 0;
};
// Takes its own copy, so sorting leaves the caller's samples in frame order. No samples give all
// zeros instead of a division by zero. With 200 samples the median is element 100, the upper of
// the two middle ones, and p95 is element 190.
Stats stats(std::vector<double> v) {
  Stats s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  for (double x : v) s.mean += x;
  s.mean /= static_cast<double>(v.size());
  s.median = v[v.size() / 2];
  s.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
  return s;
}

// A character of 16 parts that swing each frame, like an animated rig.
struct Figure {
  // Borrowed pointers to objects spawned in the world, in the order of the table in makeFigure.
  // The swing loop in benchBoxes relies on that order to leave out the first three.
  std::vector<kb::SceneObject*> parts;
};

// Builds one empty root at `at` with the 16 parts as its direct children, so the part positions
// are relative to the figure's foot point. There is no chain of joints: turning an upper arm does
// not carry the forearm with it.
Figure makeFigure(kb::World& w, glm::vec3 at, int index) {
  Figure f;
  kb::SceneObject* root = w.spawn("Figure" + std::to_string(index));
  root->transform().setPosition(at);
  struct Part {
    kb::MeshKind kind;
    glm::vec3 pos, size;
  };
  const Part parts[] = {
      {kb::MeshKind::Capsule, {0, 1.2f, 0}, {0.36f, 0.6f, 0.36f}},
      {kb::MeshKind::Capsule, {0, 0.95f, 0}, {0.32f, 0.32f, 0.3f}},
      {kb::MeshKind::Sphere, {0, 1.62f, 0}, glm::vec3(0.24f)},
      {kb::MeshKind::Capsule, {-0.24f, 1.3f, 0}, {0.1f, 0.3f, 0.1f}},
      {kb::MeshKind::Capsule, {0.24f, 1.3f, 0}, {0.1f, 0.3f, 0.1f}},
      {kb::MeshKind::Capsule, {-0.26f, 1.02f, 0}, {0.09f, 0.28f, 0.09f}},
      {kb::MeshKind::Capsule, {0.26f, 1.02f, 0}, {0.09f, 0.28f, 0.09f}},
      {kb::MeshKind::Sphere, {-0.27f, 0.85f, 0}, glm::vec3(0.09f)},
      {kb::MeshKind::Sphere, {0.27f, 0.85f, 0}, glm::vec3(0.09f)},
      {kb::MeshKind::Capsule, {-0.1f, 0.62f, 0}, {0.13f, 0.42f, 0.13f}},
      {kb::MeshKind::Capsule, {0.1f, 0.62f, 0}, {0.13f, 0.42f, 0.13f}},
      {kb::MeshKind::Capsule, {-0.1f, 0.22f, 0}, {0.11f, 0.4f, 0.11f}},
      {kb::MeshKind::Capsule, {0.1f, 0.22f, 0}, {0.11f, 0.4f, 0.11f}},
      {kb::MeshKind::Box, {-0.1f, 0.03f, 0.05f}, {0.1f, 0.06f, 0.22f}},
      {kb::MeshKind::Box, {0.1f, 0.03f, 0.05f}, {0.1f, 0.06f, 0.22f}},
      {kb::MeshKind::Box, {0, 1.75f, 0}, {0.26f, 0.08f, 0.26f}},
  };
  for (const Part& p : parts) {
    kb::SceneObject* o = w.spawn("Part", root);
    o->transform().setLocalPosition(p.pos);
    auto& r = o->addComponent<kb::MeshRenderer>();
    r.mesh = p.kind;
    r.size = p.size;
    // The red channel depends on the figure's index and stays within 0.2 to 0.8, so the parts of
    // one figure share a colour while figures differ. Figure 0 gets 0.5.
    r.material.color = {0.5f + 0.3f * std::sin(index * 1.7f), 0.4f, 0.3f, 1};
    r.material.surface = kb::SurfaceKind::Cloth;
    f.parts.push_back(o);
  }
  return f;
}

// Called once from main before any world is made. A module that is not compiled in leaves its
// component types unregistered.
void registerTypes() {
  kb::TypeRegistry& r = kb::TypeRegistry::instance();
  kb::registerRenderTypes(r);
#ifdef KB_BENCH_HAS_ANIM
  kb::registerAnimTypes(r);
#endif
#ifdef KB_BENCH_HAS_UI
  kb::registerUiTypes(r);
#endif
#ifdef KB_BENCH_HAS_AUDIO
  kb::registerAudioTypes(r);
#endif
#ifdef KB_BENCH_HAS_PHYSICS
  kb::registerPhysicsTypes(r);
#endif
}

// The modules a scene needs at run time, installed into one world.
struct SceneRuntime {
  // A member, so that it lasts through the caller's frames and does not end with the constructor.
  // Both callers declare the runtime after the world, so it is destroyed before the world.
  kb::Input input;
#ifdef KB_BENCH_HAS_UI
  kb::UiSystem ui;
#endif
  explicit SceneRuntime(kb::World& w, const std::string& dataDir) {
    input.install(w);
#ifdef KB_BENCH_HAS_UI
    kb::registerUiAssets(w.assets());
    ui.install(w);
#endif
    // The folder is set before animation and data are installed, so that both find it in place.
    w.assets().setDataDir(dataDir);
#ifdef KB_BENCH_HAS_ANIM
    kb::installAnimation(w);
#endif
    kb::installData(w, dataDir);
  }
};

// Builds its scene in code, in a world of its own, so it needs no data folder. The renderer comes
// from the caller and is used again by later runs.
int benchBoxes(kb::Renderer& renderer, int frames, int width, int height) {
  kb::World w;
  for (int i = 0; i < 3000; ++i) {
    kb::SceneObject* o = w.spawn("Box");
    // A block of 60 columns, 10 rows and 5 layers; the integer divisions pick row and layer. Box
    // 725 is column 5, row 2, layer 1, which puts it at x -50, y 1.6, z 14.
    o->transform().setPosition({(i % 60) * 2.0f - 60.0f, 0.5f + (i / 600) * 1.1f, ((i / 60) % 10) * 2.0f + 10.0f});
    auto& r = o->addComponent<kb::MeshRenderer>();
    r.isStatic = true;
    r.material.color = {0.55f, 0.5f, 0.45f, 1};
    r.material.surface = kb::SurfaceKind::Stone;
  }
  std::vector<Figure> figures;
  // Five rows of twelve, x from -9 to 7.5 and z from 0 to 6, between the camera at z -14 and the
  // boxes that begin at z 10.
  for (int i = 0; i < 60; ++i) figures.push_back(makeFigure(w, {(i % 12) * 1.5f - 9.0f, 0, (i / 12) * 1.5f}, i));
  kb::SceneObject* cam = w.spawn("Camera");
  cam->transform().setPosition({0, 8, -14});
  cam->transform().lookAt(glm::vec3(0, 0, 8));
  cam->addComponent<kb::Camera>().isMain = true;
  kb::SceneObject* sun = w.spawn("Sun");
  sun->transform().setEulerAngles({50, 30, 0});
  // Setting the variable to any value, even an empty one, turns the shadows off.
  sun->addComponent<kb::DirectionalLight>().shadows = std::getenv("KB_BENCH_NOSHADOW") == nullptr;

  std::vector<double> submit, whole, prep, issue;
  // Ten more frames than asked for; the first ten run in full but are not recorded, which keeps
  // first-use work out of the figures.
  for (int f = 0; f < frames + 10; ++f) {
    float t = static_cast<float>(f) / 60.0f;
    // Trunk, hips and head (parts 0 to 2) keep still; the other 13 parts of each figure swing by
    // up to 30 degrees, out of step with each other. That changes 780 transforms in every frame,
    // before the world's frame and outside the timed span.
    for (std::size_t i = 0; i < figures.size(); ++i)
      for (std::size_t p = 3; p < figures[i].parts.size(); ++p)
        figures[i].parts[p]->transform().setLocalEulerAngles(
            {30.0f * std::sin(t * 6.0f + static_cast<float>(p + i)), 0, 0});
    w.frame(1.0f / 60);
    // The world's frame is over by now, so only rendering is timed. b - a is the render() call
    // alone; c - a also holds the wait in finish() for the GPU.
    auto a = Clock::now();
    renderer.render(w, width, height, false);
    auto b = Clock::now();
    renderer.finish();
    auto c = Clock::now();
    if (f >= 10) {
      submit.push_back(ms(b - a));
      // The renderer's own split of the frame just drawn, so it has to be read before the next
      // render().
      prep.push_back(renderer.stats().prepareMs);
      issue.push_back(renderer.stats().submitMs);
      whole.push_back(ms(c - a));
    }
  }
  Stats s = stats(submit), g = stats(whole), pr = stats(prep), is = stats(issue);
  // The counts are those of the last frame, while the times below cover all recorded frames.
  std::printf("boxes at %dx%d: 3000 static boxes + 60 characters (%d instances), %d draw calls, %d static triangles\n",
              width, height, renderer.stats().instances, renderer.stats().drawCalls, renderer.stats().staticTriangles);
  std::printf("boxes: CPU prepare (collect, batch, pack) per frame: mean %.3f ms, median %.3f ms, p95 %.3f ms\n",
              pr.mean, pr.median, pr.p95);
  std::printf("boxes: CPU submit (GL calls up to the resolve) per frame: mean %.3f ms, median %.3f ms, p95 %.3f ms\n",
              is.mean, is.median, is.p95);
  std::printf("boxes: render() call including the resolve: mean %.3f ms, median %.3f ms\n", s.mean, s.median);
  std::printf("boxes: whole frame with GPU finished: mean %.2f ms, median %.2f ms (%.0f fps)\n", g.mean, g.median,
              1000.0 / g.median);
  return 0;
}

// Returns 1 when the scene cannot be loaded; main has printed the box figures by then and passes
// the failure on in its exit code.
int benchShowroom(kb::Renderer& renderer, const std::string& dataDir, int frames) {
  kb::World w;
  SceneRuntime rt(w, dataDir);
  try {
    w.scenes().loadNow("Showroom");
  } catch (const std::exception& e) {
    std::printf("showroom: cannot load: %s\n", e.what());
    return 1;
  }
  // Matches the size rendered below, and is set before the first frame.
  rt.input.setScreenSize({1280, 720});
  // Half a second of game time before timing starts. These frames advance the world only and draw
  // nothing.
  for (int i = 0; i < 30; ++i) w.frame(1.0f / 60);
  std::vector<double> whole;
  for (int f = 0; f < frames; ++f) {
    // Unlike in benchBoxes, the world's frame is inside the timed span, so the result is the rate
    // of a whole game loop.
    auto a = Clock::now();
    w.frame(1.0f / 60);
    renderer.render(w, 1280, 720, false);
    renderer.finish();
    whole.push_back(ms(Clock::now() - a));
  }
  Stats g = stats(whole);
  // The rate comes from the mean, so slow frames lower it; the boxes' rate comes from the median.
  // A mean of 4 ms prints as 250 fps.
  std::printf(
      "showroom: 1280x720 off-screen: mean %.2f ms, median %.2f ms per frame = %.1f fps (%d draw calls, %d ui quads)\n",
      g.mean, g.median, 1000.0 / g.mean, renderer.stats().drawCalls, renderer.stats().uiQuads);
  return 0;
}

// Runs in place of the benchmarks and turns the capture's success into the process exit code.
int captureShowroom(const std::string& dataDir, const std::string& file, float seconds) {
  kb::World w;
  SceneRuntime rt(w, dataDir);
  w.scenes().loadNow("Showroom");
  kb::ScreenshotOptions o;
  o.file = file;
  o.seconds = seconds;
  return kb::captureScreenshot(w, o) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 200;
  std::string dataDir = KB_SOURCE_DATA_DIR;
  std::string png;
  float seconds = 2.0f;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the current option and moves i past it, so the loop does not read
    // the value as an option. A missing value ends the program with code 2.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "render_bench: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--frames")
      frames = std::max(1, std::atoi(next().c_str()));
    else if (a == "--data")
      dataDir = next();
    else if (a == "--showroom-png")
      png = next();
    else if (a == "--seconds")
      seconds = static_cast<float>(std::atof(next().c_str()));
    else {
      std::fprintf(stderr, "usage: render_bench [--frames N] [--data DIR] [--showroom-png FILE [--seconds S]]\n");
      return 2;
    }
  }
  registerTypes();
  // Leaves before the window and renderer below are opened; the capture is given only the world
  // and its options.
  if (!png.empty()) return captureShowroom(dataDir, png, seconds);

  kb::GlWindowConfig c;
  c.offscreen = true;
  c.visible = false;
  // Waiting for the display's refresh would otherwise hide the real frame time.
  c.vsync = false;
  c.width = 1280;
  c.height = 720;
  std::string error;
  auto window = kb::GlWindow::open(c, &error);
  if (!window) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return 1;
  }
  kb::Renderer renderer;
  // The sample count is chosen before init().
  if (const char* e = std::getenv("KB_BENCH_SAMPLES")) renderer.setSamples(std::atoi(e));
  if (!renderer.init(&error)) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return 1;
  }
  // At 1280x720, and at 64x36 where filling pixels costs next to nothing, so that what remains of
  // the submit time is the driver's per-call and per-vertex work.
  int rc = benchBoxes(renderer, frames, 1280, 720);
  // The codes are or-ed, so a failure in one run is kept and the later runs still take place.
  rc |= benchBoxes(renderer, frames, 64, 36);
  // Half the frames, but at least 30: 200 gives 100, and 40 gives 30.
  rc |= benchShowroom(renderer, dataDir, std::max(frames / 2, 30));
  return rc;
}
