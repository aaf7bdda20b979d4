// bench_levels: for each story level built from the castle kit, the time to load the gameplay scene
// with it (scene objects, the level's copy, the navigation mesh) and the time of one headless frame
// of play with the hero waiting at his start (game logic, physics, navigation, animation). The
// first load of each level is from a fresh world, reading every data file (the hero, the HUD, the
// clips, the kit); later loads find them read.
// Usage: bench_levels [frames] [first level] [last level]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/engine_setup.h"
#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "state/game_constants.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  const int first = argc > 2 ? std::atoi(argv[2]) : 0;
  const int last = argc > 3 ? std::atoi(argv[3]) : 8;
  const int loads = 3;

  app::registerAllTypes();

  std::printf("bench_levels: loading each level %d times, then %d frames of 1/60 s of play at its start\n", loads,
              frames);
  std::printf("  level  first load  later loads (median)  objects  guards  frame mean  p95     max\n");
  for (int level = first; level <= last; ++level) {
    // A world of its own, so that the first load reads every data file as the game's first start does.
    kb::World w;
    app::EngineSetup setup;
    setup.dataDir = KB_SOURCE_DIR "/data";
    app::installEngine(w, setup);
    std::vector<double> loadTimes;
    for (int i = 0; i < loads; ++i) {
      GameConstants::resetToInitialValues();
      GameConstants::currentLevel = level;
      const auto s = Clock::now();
      w.scenes().loadNow("GamePlay");
      loadTimes.push_back(ms(Clock::now() - s));
      if (i + 1 < loads) w.unloadScene();
    }
    GameConstants::currentGameState = GameState::GamePlay;  // as after the objective panel
    for (int f = 0; f < 60; ++f) w.frame(1.0f / 60.0f);
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
      const auto s = Clock::now();
      w.frame(1.0f / 60.0f);
      times.push_back(ms(Clock::now() - s));
    }
    double sum = 0.0;
    for (double t : times) sum += t;
    std::sort(times.begin(), times.end());
    const std::vector<double> later(loadTimes.begin() + 1, loadTimes.end());
    std::printf("  %5d  %7.1f ms  %10.1f ms           %7zu  %6zu  %7.3f ms  %.3f  %.3f  state %s\n", level,
                loadTimes.front(), median(later), w.objects().size(), w.findAllWithTag("Enemy").size(), sum / frames,
                times[times.size() * 95 / 100], times.back(), gameStateName(GameConstants::currentGameState));
    w.unloadScene();
    kb::uninstallAnimation(w);
  }
  std::printf("  aims: load under 300 ms, frame under 1 ms\n");
  return 0;
}
