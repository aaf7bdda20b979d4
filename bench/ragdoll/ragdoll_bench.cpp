// bench_ragdoll: the cost of the hero's ragdoll. The arena in play (guards asleep, the whole
// engine, headless); the same number of frames with the hero standing animated at the tower's
// foot (his ragdoll parts inert, following the bones), as a ragdoll dropped from the height of
// the tower top (the fall, the landing and the body lying still, held so that it does not get
// up), and standing again with the ragdoll parts removed. Prints the time per frame and the
// physics share of each. Usage: bench_ragdoll [frames]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/engine_setup.h"
#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "hero/hero_ctrl.h"
#include "state/game_constants.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Brackets every system's physics step: the first and the last of them.
class PhysicsClock : public kb::FrameSystem {
 public:
  PhysicsClock(int order, bool begins, double& total, Clock::time_point& started)
      : FrameSystem(order), begins_(begins), total_(total), started_(started) {}
  void physicsStep(kb::World&, float) override {
    if (begins_)
      started_ = Clock::now();
    else
      total_ += ms(Clock::now() - started_);
  }

 private:
  bool begins_;
  double& total_;
  Clock::time_point& started_;
};

struct Run {
  std::vector<double> frames;
  double physics = 0.0;
  int steps = 0;
};

void report(const char* what, const Run& r) {
  std::vector<double> sorted = r.frames;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0.0;
  for (double t : sorted) sum += t;
  const double n = static_cast<double>(sorted.size());
  std::printf(
      "  %-28s frame mean %.3f ms, median %.3f ms, p95 %.3f ms, max %.3f ms; physics %.3f ms/frame (%d steps)\n", what,
      sum / n, sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], sorted.back(), r.physics / n, r.steps);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
  app::registerAllTypes();
  kb::World w;
  app::EngineSetup setup;
  setup.dataDir = KB_SOURCE_DIR "/data";
  app::installEngine(w, setup);
  double physics = 0.0;
  Clock::time_point started;
  PhysicsClock begin(-1000, true, physics, started), end(1000, false, physics, started);
  w.addSystem(&begin);
  w.addSystem(&end);

  GameConstants::resetToInitialValues();
  GameConstants::currentLevel = 0;
  w.scenes().loadNow("Arena");
  GameConstants::currentGameState = GameState::GamePlay;
  kb::SceneObject* heroObj = w.find("Ninja");
  HeroCtrl* hero = heroObj ? heroObj->getComponent<HeroCtrl>() : nullptr;
  if (!hero) {
    std::fprintf(stderr, "bench_ragdoll: the gameplay scene has no hero \"Ninja\" with a HeroCtrl\n");
    return 1;
  }
  for (kb::SceneObject* g : w.findAllWithTag("Enemy")) g->setActive(false);
  auto placeAt = [&](const glm::vec3& p) {
    if (auto* body = heroObj->getComponent<kb::RigidBody>()) {
      body->setPosition(p);
      body->setVelocity(glm::vec3(0.0f));
    }
    heroObj->transform().setPosition(p);
  };
  auto measure = [&](Run& r) {
    for (int f = 0; f < frames; ++f) {
      const auto s = Clock::now();
      w.frame(1.0f / 60.0f);
      r.frames.push_back(ms(Clock::now() - s));
      r.steps += w.lastFixedSteps();
    }
    r.physics = physics;
  };
  placeAt({30.0f, 0.0f, 6.0f});
  for (int f = 0; f < 60; ++f) w.frame(1.0f / 60.0f);
  int bodies = 0;
  for (kb::Transform* t : hero->bones)
    if (t != hero->hero && t->object().getComponent<kb::RigidBody>()) ++bodies;
  physics = 0.0;
  Run animated;
  measure(animated);

  // In the air beside the tower top, so that the body falls the whole height.
  placeAt({30.0f, 18.0f, 5.0f});
  hero->endRagForce = -1.0f;  // every speed is above it: the body never gets up
  hero->startRagdoll = true;
  for (int f = 0; f < 3 && hero->baseState != HeroCtrl::BaseState::PhysX; ++f) w.frame(1.0f / 60.0f);
  if (hero->baseState != HeroCtrl::BaseState::PhysX) {
    std::fprintf(stderr, "bench_ragdoll: the ragdoll did not start\n");
    return 1;
  }
  physics = 0.0;
  Run ragdoll;
  measure(ragdoll);

  std::printf("bench_ragdoll: the hero in the arena (guards asleep), %d frames of 1/60 s each, %d bone bodies\n",
              frames, bodies);
  report("animated, standing:", animated);
  report("ragdoll, falling 18 m:", ragdoll);
  std::printf("  the ragdoll lies at y %.2f at the end, still a ragdoll: %s\n", hero->rootBone->position().y,
              hero->baseState == HeroCtrl::BaseState::PhysX ? "yes" : "no");

  // The same standing hero without any ragdoll parts: what the inert parts cost while animated.
  hero->EndRagdoll(0);
  for (kb::Transform* t : hero->bones) {
    if (t == hero->hero) continue;
    kb::SceneObject& o = t->object();
    for (kb::Component* c : o.getComponents<kb::ConeTwistJoint>()) w.destroy(c);
    if (!o.getComponent<kb::RigidBody>()) continue;
    for (kb::Component* c : o.getComponents<kb::Collider>()) w.destroy(c);
    for (kb::Component* c : o.getComponents<kb::RigidBody>()) w.destroy(c);
  }
  placeAt({30.0f, 0.0f, 6.0f});
  for (int f = 0; f < 240; ++f) w.frame(1.0f / 60.0f);
  physics = 0.0;
  Run bare;
  measure(bare);
  report("animated, no ragdoll parts:", bare);
  w.unloadScene();
  kb::uninstallAnimation(w);
  w.removeSystem(&begin);
  w.removeSystem(&end);
  return 0;
}
