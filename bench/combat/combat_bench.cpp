// bench_combat: one frame of the arena with 40 guards chasing the hero and 40 civilians wandering
// across his path (they panic when he brushes them), the whole engine included (game logic,
// physics, navigation, animation), headless. Prints the time per frame and where it goes.
// Usage: bench_combat [frames] [guards] [civilians]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "audio/sound_manager.h"
#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/nav/nav.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "npc/civillion_ai.h"
#include "npc/enemy_ai.h"
#include "npc/enemy_wave_controller.h"
#include "state/game_constants.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Marks the start or the end of a phase of the frame; the two marks of a phase bracket every
// system of that phase.
struct Span {
  // Milliseconds summed over every begin/end pair, so several physics steps in one frame add up.
  // begin must come before end, which measures from the last start.
  double total = 0.0;
  Clock::time_point started;
  void begin() { started = Clock::now(); }
  void end() { total += ms(Clock::now() - started); }
};

// A system that does no work but read the clock. Its order places it before or after the systems
// to be measured, and its phase picks the one hook in which it acts. It relies on systems running
// in rising order. The spans are held by reference, so they must outlive the marker, and a reset
// in main reaches every marker.
class Marker : public kb::FrameSystem {
 public:
  enum class Phase { PhysicsBegin, PhysicsEnd, NavBegin, NavEnd, AnimEnd };
  Marker(int order, Phase p, Span& physics, Span& nav, Span& anim)
      : FrameSystem(order), phase_(p), physics_(physics), nav_(nav), anim_(anim) {}
  void physicsStep(kb::World&, float) override {
    if (phase_ == Phase::PhysicsBegin) physics_.begin();
    if (phase_ == Phase::PhysicsEnd) physics_.end();
  }
  void animate(kb::World&, float) override {
    if (phase_ == Phase::NavBegin) nav_.begin();
    if (phase_ == Phase::NavEnd) {
      nav_.end();
      // One mark closes navigation and opens animation, so no time is lost between the two and
      // animation needs no begin marker.
      anim_.begin();
    }
    if (phase_ == Phase::AnimEnd) anim_.end();
  }

 private:
  Phase phase_;
  Span &physics_, &nav_, &anim_;
};

// The hero's state as guards read it, when the scene's hero has no controller of his own.
struct BenchHeroState : kb::Behaviour {
  bool isDied = false;
  kb::Transform* ememyForTarget = nullptr;
  // Registers the fields under the names by which declaresField looks them up.
  static void describe(kb::TypeBuilder<BenchHeroState>& t) {
    t.field("isDied", &BenchHeroState::isDied).field("ememyForTarget", &BenchHeroState::ememyForTarget);
  }
};

// Asks the type registry rather than a C++ type, so any component with a field of that name
// counts. Components without type info are passed over.
bool declaresField(const kb::SceneObject& o, const char* field) {
  for (auto& c : o.components())
    if (const kb::TypeInfo* info = kb::TypeRegistry::instance().typeOf(*c))
      if (info->field(field)) return true;
  return false;
}

// Writes the value to every component that has an integer field of this name, not just the first.
// If there is none, nothing happens.
void setIntField(kb::SceneObject& o, const char* field, int value) {
  for (auto& c : o.components())
    if (const kb::TypeInfo* info = kb::TypeRegistry::instance().typeOf(*c))
      if (const kb::FieldInfo* f = info->field(field); f && f->kind == kb::FieldKind::Int) f->set(*c, value);
}

}  // namespace

int main(int argc, char** argv) {
  // At least one frame, since the averages divide by the count and the percentiles index into the
  // times. Text that is no number reads as 0 and so becomes 1. Guards and civilians may be 0.
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  const int guards = argc > 2 ? std::max(0, std::atoi(argv[2])) : 40;
  const int civilians = argc > 3 ? std::max(0, std::atoi(argv[3])) : 40;

  app::registerAllTypes();
  kb::TypeRegistry::instance().add<BenchHeroState>("BenchHeroState");

  kb::World w;
  app::EngineSetup setup;
  setup.dataDir = KB_SOURCE_DIR "/data";
  app::installEngine(w, setup);
  Span physicsSpan, navSpan, animSpan;
  using P = Marker::Phase;
  // In physicsStep everything from order -1000 to 1000 counts as physics. In animate, -1000 to -50
  // counts as navigation and -50 to 1000 as animation, so a system added at order 0 there would be
  // booked as animation.
  Marker m1(-1000, P::PhysicsBegin, physicsSpan, navSpan, animSpan),
      m2(1000, P::PhysicsEnd, physicsSpan, navSpan, animSpan);
  Marker m3(-1000, P::NavBegin, physicsSpan, navSpan, animSpan), m4(-50, P::NavEnd, physicsSpan, navSpan, animSpan);
  Marker m5(1000, P::AnimEnd, physicsSpan, navSpan, animSpan);
  for (Marker* m : {&m1, &m2, &m3, &m4, &m5}) w.addSystem(m);

  // These values are static and shared with the game code, so they are reset before the scene
  // loads.
  GameConstants::resetToInitialValues();
  const auto loadStart = Clock::now();
  w.scenes().loadNow("Arena");
  const double loadMs = ms(Clock::now() - loadStart);

  kb::SceneObject* hero = w.find("Ninja");
  if (!hero) {
    std::fprintf(stderr, "bench_combat: the gameplay scene has no hero named \"Ninja\"\n");
    return 1;
  }
  // Added only if no component of the hero declares isDied already, so that the field is not there
  // twice.
  if (!declaresField(*hero, "isDied")) hero->addComponent<BenchHeroState>();
  setIntField(*hero, "currentHealth", 1000000000);  // the hero outlasts the run
  const glm::vec3 centre(0.0f, 0.0f, -24.0f);
  if (auto* body = hero->getComponent<kb::RigidBody>()) body->setPosition(centre);

  // The level's own guards (and the waves still to come) step aside; the bench's guards surround the
  // hero and chase him.
  for (kb::SceneObject* g : w.findAllWithTag("Enemy")) g->setActive(false);
  for (EnemyWaveController* waves : w.findObjectsOfType<EnemyWaveController>()) waves->object().setActive(false);
  const auto* armed = w.assets().get<kb::Template>("GuardArmed");
  const auto* unarmed = w.assets().get<kb::Template>("GuardUnarmed");
  for (int i = 0; i < guards; ++i) {
    // Guards are spread evenly over the full circle, at radii of 9, 12 and 15 m in turn. With 40
    // guards they are 9 degrees apart; guard 10 stands at 90 degrees and 12 m, which is z = -12.
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(1, guards));
    const float r = 9.0f + 3.0f * static_cast<float>(i % 3);
    const glm::vec3 at = centre + glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r);
    kb::SceneObject* g = w.instantiate(*(i % 2 ? armed : unarmed), at, glm::quat(1, 0, 0, 0));
    // Forces the chase from the first frame, wherever the guard starts. Both templates must carry
    // an EnemyAI.
    g->getComponent<EnemyAI>()->isAlwaysTracking = true;
  }

  // The level's own townsfolk step aside too; the bench's civilians wander between points on both
  // sides of the hero's circle, so that they cross it and some of them panic.
  for (CivillionAI* c : w.findObjectsOfType<CivillionAI>()) c->object().setActive(false);
  kb::SceneObject* points = w.spawn("BenchCivilianPoints");
  for (int i = 0; i < 8; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
    // Even points lie 11 m out and odd ones 4 m, on either side of the 6 m circle the hero walks.
    const float r = i % 2 ? 4.0f : 11.0f;
    kb::SceneObject* p = w.spawn("P" + std::to_string(i), points);
    p->transform().setPosition(centre + glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r));
  }
  const auto* man = w.assets().get<kb::Template>("CivilianMan");
  const auto* woman = w.assets().get<kb::Template>("CivilianWoman");
  for (int i = 0; i < civilians; ++i) {
    // The half step puts civilians between the guards' angles when the counts are equal: with 40
    // of each, the first civilian stands at 4.5 degrees. Their radii are 13 to 15 m.
    const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(std::max(1, civilians));
    const float r = 13.0f + static_cast<float>(i % 3);
    const glm::vec3 at = centre + glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r);
    kb::SceneObject* c = w.instantiate(*(i % 2 ? man : woman), at, glm::quat(1, 0, 0, 0));
    // Every civilian shares this one parent transform; the eight points are its children.
    c->getComponent<CivillionAI>()->patrolWayPoints = &points->transform();
  }

  // The hero walks a slow circle so that the guards keep running after him.
  auto moveHero = [&](int f) {
    const float t = static_cast<float>(f) / 60.0f;
    const glm::vec3 p = centre + glm::vec3(std::cos(t * 0.4f) * 6.0f, 0.0f, std::sin(t * 0.4f) * 6.0f);
    if (auto* body = hero->getComponent<kb::RigidBody>()) body->setPosition(p);
  };
  const int warmUp = 120;
  for (int f = 0; f < warmUp; ++f) {
    moveHero(f);
    w.frame(1.0f / 60.0f);
  }
  // The markers have been running since they were added, so what they gathered during warm-up is
  // dropped here. Otherwise the spans would cover more frames than the times they are compared
  // with.
  physicsSpan = navSpan = animSpan = Span{};
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(frames));
  // Summed from the world, as the number of physics steps need not equal the number of frames.
  int fixedSteps = 0;
  // Panics are counted between frames, outside the timed span.
  const std::vector<CivillionAI*> townsfolk = w.findObjectsOfType<CivillionAI>();
  std::map<CivillionAI*, bool> wasTerrified;
  int panics = 0;
  for (int f = 0; f < frames; ++f) {
    // Carries on from the warm-up's last frame, so the hero does not jump.
    moveHero(warmUp + f);
    const auto s = Clock::now();
    w.frame(1.0f / 60.0f);
    times.push_back(ms(Clock::now() - s));
    fixedSteps += w.lastFixedSteps();
    for (CivillionAI* c : townsfolk) {
      // Counts the change from calm to terrified, not the frames spent in panic: calm, terrified,
      // terrified, calm, terrified makes 2. A civilian not yet in the map reads as calm.
      panics += c->isTerrified && !wasTerrified[c];
      wasTerrified[c] = c->isTerrified;
    }
  }
  int chasing = 0, reached = 0;
  double nearHero = 0.0;
  std::vector<EnemyAI*> all = w.findObjectsOfType<EnemyAI>();
  for (EnemyAI* g : all) {
    chasing += (g->isAlwaysTracking || g->isStartTracking) && !g->isDied;
    reached += g->isReached;
    nearHero += glm::distance(g->transform().position(), hero->transform().position());
  }
  // The lower bound of 1 avoids dividing by zero when there are no guards.
  nearHero /= std::max<std::size_t>(1, all.size());
  int walking = 0, panicking = 0;
  for (CivillionAI* c : w.findObjectsOfType<CivillionAI>()) {
    // The agent pointer is tested first, so a civilian without one counts as not walking.
    walking += c->nav && c->nav->speed > 0.0f;
    panicking += c->isTerrified;
  }

  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0.0;
  for (double t : times) sum += t;
  const double mean = sum / static_cast<double>(frames);
  // What is left of the frame time outside the three spans, so the four shares add up to 100 %.
  // With 1200 ms in total and spans of 300, 200 and 400 ms, 300 ms or 25 % remain.
  const double logic = sum - physicsSpan.total - navSpan.total - animSpan.total;
  auto share = [&](double part) { return 100.0 * part / sum; };
  std::printf(
      "bench_combat: %d guards chasing the hero and %d civilians in the arena, %d frames of 1/60 s (%d physics "
      "steps)\n",
      guards, civilians, frames, fixedSteps);
  std::printf("  scene load and level build: %.1f ms\n", loadMs);
  std::printf("  frame: mean %.3f ms, median %.3f ms, p95 %.3f ms, max %.3f ms (aim: under 2 ms)\n", mean,
              sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], sorted.back());
  std::printf("  physics      %.3f ms/frame (%4.1f%%)\n", physicsSpan.total / frames, share(physicsSpan.total));
  std::printf("  navigation   %.3f ms/frame (%4.1f%%)\n", navSpan.total / frames, share(navSpan.total));
  std::printf("  animation    %.3f ms/frame (%4.1f%%)\n", animSpan.total / frames, share(animSpan.total));
  std::printf("  game logic and the rest of the frame %.3f ms/frame (%4.1f%%)\n", logic / frames, share(logic));
  std::printf("  at the end: %d guards chasing, %d at striking distance, %.1f m from the hero on average, state %s\n",
              chasing, reached, nearHero, gameStateName(GameConstants::currentGameState));
  std::printf("  civilians: %d panics during the run; at the end %d walking or running, %d in panic\n", panics, walking,
              panicking);
  w.unloadScene();
  kb::uninstallAnimation(w);
  // The world holds plain pointers to markers that live on this stack frame and are destroyed
  // before it, so they are taken out first.
  for (Marker* m : {&m1, &m2, &m3, &m4, &m5}) w.removeSystem(m);
  return 0;
}
