/*
 * Runs two independent routines from onStart: one spawns short-lived crates for as long as it
 * runs, the other changes the world's time scale once and then ends.
 */
#include "app/sandbox_director.h"

#include "app/sound_requests.h"

namespace app {

void SandboxDirector::describe(kb::TypeBuilder<SandboxDirector>& t) {
  t.field("crate", &SandboxDirector::crate).field("spawnEvery", &SandboxDirector::spawnEvery);
  t.field("crateLifetime", &SandboxDirector::crateLifetime).field("slowAt", &SandboxDirector::slowAt);
  t.field("slowFor", &SandboxDirector::slowFor).field("slowScale", &SandboxDirector::slowScale);
  t.field("spawnSound", &SandboxDirector::spawnSound);
}

void SandboxDirector::onStart() {
  startRoutine(spawnLoop());
  startRoutine(slowMotion());
}

kb::Routine SandboxDirector::spawnLoop() {
  const kb::Wait every{spawnEvery};
  for (;;) {
    co_await every;
    // The wait comes before this test, so without a crate the loop idles from period to period and
    // does not spin.
    if (!crate) continue;
    const float x = world().random().range(-3.0f, 3.0f);
    kb::SceneObject* c =
        world().instantiate(*crate, transform().position() + glm::vec3(x, 2, 0), glm::quat(1, 0, 0, 0));
    // With the defaults, a lifetime of 1.5 and a period of 0.5 settle at about 3 live copies.
    world().destroy(c, crateLifetime);
    ++spawned;
    // Copies destroyed on time keep the count of live crates at lifetime / period.
    kb::Log::write("Spawned:" + std::to_string(spawned) +
                   " live:" + std::to_string(world().findAllWithTag(c->tag()).size()));
    requestEffect(spawnSound);
  }
}

kb::Routine SandboxDirector::slowMotion() {
  co_await kb::wait(slowAt);
  world().setTimeScale(slowScale);
  // This wait uses real time, so the slowdown does not lengthen itself: 2 real seconds at scale
  // 0.5 advance game time by about 1.
  co_await kb::waitRealtime(slowFor);
  world().setTimeScale(1.0f);
}

}  // namespace app
