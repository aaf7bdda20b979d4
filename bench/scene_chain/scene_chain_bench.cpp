// bench_scene_chain: the per-frame cost of running tweens, of the ad rotation's waiting checks and
// of the main menu scene with all its interface animations.
//   bench_scene_chain [--quick]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "ads/ads_manager.h"
#include "app/game_app.h"
#include "engine/core/core.h"
#include "engine/platform/services/ad_services.h"
#include "engine/ui/tween/tween.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double medianUs(int runs, const std::function<void()>& fn) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    auto a = Clock::now();
    fn();
    t.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// One frame with `n` objects each moving and turning.
void tweens(int n, int frames) {
  kb::World w;
  for (int i = 0; i < n; ++i) {
    kb::SceneObject* o = w.spawn("T");
    kb::Tween::moveTo(*o, {{"x", 100.0f}, {"y", 50.0f}, {"time", 1000.0f}, {"islocal", true}});
    kb::Tween::rotateBy(*o, {{"z", 1.0f}, {"time", 1000.0f}, {"ignoretimescale", true}});
  }
  w.frame(kFrame);
  const double us = medianUs(frames, [&] { w.frame(kFrame); });
  std::printf("tweens: %5d objects, 2 tweens each: %8.1f us per frame (%.3f us per tween)\n", n, us, us / (2.0 * n));
}

// The rotation with no source ever ready: every call keeps a routine checking every 0.1 s.
void adChecks(int frames) {
  kb::World w;
  kb::AdServicesConfig c;
  c.visible = false;
  c.placementFillRate = c.placementBannerFillRate = c.networkFillRate = 0.0f;
  kb::AdServices::install(w, c);
  kb::SceneObject* o = w.createObject("Ads");
  auto& ads = o->addComponent<AdsManager>();
  w.activate(*o);
  for (int i = 0; i < 4; ++i) ads.showInterstitialAdsInCounter();
  const double us = medianUs(frames, [&] { w.frame(kFrame); });
  std::printf("ads: four waiting interstitial calls and the banner routine: %.2f us per frame\n", us);
}

// The main menu as shipped, headless: the priest walking, logo, arrows, spinning and pulsing.
void mainMenu(int frames) {
  app::Options o;
  o.mode = app::Options::Mode::Headless;
  o.scene = "MainMenu";
  o.frames = 1;
  o.saveDir = std::string(KB_BENCH_SAVE_DIR);
  o.noAds = true;
  app::GameApp game(o);
  game.run();
  kb::World& w = game.world();
  const double us = medianUs(frames, [&] { w.frame(kFrame); });
  std::printf("main menu scene, headless: %.1f us per frame\n", us);
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int frames = quick ? 30 : 300;
  for (int n : {10, 100, 1000}) tweens(n, frames);
  adChecks(frames);
  mainMenu(frames);
  return 0;
}
