// bench_core: the cost of the frame's dispatch, of waiting routines and of a headless run.
//   bench_core [--quick]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include "app/game_app.h"
#include "engine/core/core.h"

using namespace kb;
using Clock = std::chrono::steady_clock;

namespace {

struct Ticker : Behaviour {
  int ticks = 0;
  void update() override { ++ticks; }
};

struct Sleeper : Behaviour {
  int woke = 0;
  Routine sleepLoop(float first, float period) {
    co_await wait(first);
    for (;;) {
      ++woke;
      co_await wait(period);
    }
  }
};

double medianMs(int runs, const std::function<void()>& fn) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    auto a = Clock::now();
    fn();
    t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int frames = quick ? 50 : 500;

  {  // 10,000 behaviours with an update hook.
    World world;
    for (int i = 0; i < 10000; ++i) world.spawn("b")->addComponent<Ticker>();
    world.frame(1.0f / 60);
    World empty;
    double base = medianMs(frames, [&] { empty.frame(1.0f / 60); });
    world.makeCurrent();
    double ms = medianMs(frames, [&] { world.frame(1.0f / 60); });
    std::printf("frame with 10000 updating behaviours: %.3f ms (%.1f ns per update, empty frame %.4f ms)\n", ms,
                (ms - base) * 1e6 / 10000.0, base);
  }
  {  // 10,000 routines on game-time waits; 1 % resume each frame.
    World world;
    Sleeper& s = world.spawn("s")->addComponent<Sleeper>();
    const float period = 100.0f / 60.0f;  // each routine wakes once every 100 frames
    for (int i = 0; i < 10000; ++i) s.startRoutine(s.sleepLoop((i % 100 + 0.5f) / 60.0f, period));
    world.frame(1.0f / 60);
    double ms = medianMs(frames, [&] { world.frame(1.0f / 60); });
    World idle;
    Sleeper& z = idle.spawn("z")->addComponent<Sleeper>();
    for (int i = 0; i < 10000; ++i) z.startRoutine(z.sleepLoop(1e6f, 1e6f));
    double idleMs = medianMs(frames, [&] { idle.frame(1.0f / 60); });
    std::printf("frame with 10000 waiting routines, 1%% resuming: %.3f ms; none resuming: %.4f ms\n", ms, idleMs);
  }
  {  // The Sandbox scene headless, as the program runs it; start-up (clip synthesis, scene
     // loading) is taken out by running twice with different lengths.
    const int quiet = Log::instance().addSink([](const std::string&) {});
    auto timedRun = [](long frames) {
      app::Options o;
      o.mode = app::Options::Mode::Headless;
      o.scene = "Sandbox";
      o.frames = frames;
      o.saveDir = "/tmp/keepblade-bench-core";
      app::GameApp game(o);
      auto a = Clock::now();
      game.run();
      return std::chrono::duration<double>(Clock::now() - a).count();
    };
    const long shortRun = 300, longRun = quick ? 30300 : 120300;
    double s0 = timedRun(shortRun), s1 = timedRun(longRun);
    Log::instance().removeSink(quiet);
    std::printf("headless Sandbox: start-up and %ld frames %.3f s; %.0f frames per second after start-up\n", shortRun,
                s0, static_cast<double>(longRun - shortRun) / (s1 - s0));
  }
  return 0;
}
