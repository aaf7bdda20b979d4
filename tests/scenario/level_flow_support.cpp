#include "level_flow_support.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "hero/hero_camera.h"
#include "state/challenge_group.h"
#include "state/ring.h"

namespace kbtest {

std::function<void(kb::World&, const std::string&)> heroStartsAt(glm::vec3 at) {
  return [at](kb::World& w, const std::string& scene) {
    if (scene != "GamePlay" && scene != "Arena") return;
    kb::SceneObject* hero = w.find("Ninja");
    if (!hero) return;
    const glm::quat north(1, 0, 0, 0);
    if (auto* body = hero->getComponent<kb::RigidBody>()) {
      body->setPosition(at);
      body->setRotation(north);
      body->setVelocity(glm::vec3(0.0f));
    }
    hero->transform().setPosition(at);
    hero->transform().setRotation(north);
    // The hero camera takes its first view from the main camera's angles as it starts.
    if (kb::SceneObject* main = w.find("MainCamera")) main->transform().setRotation(north);
    if (auto* camera = hero->getComponent<HeroCamera>()) camera->xAngl = camera->yAngl = 0.0f;
  };
}

std::function<void(kb::World&, const std::string&)> heroBeforeTheLastCheckpoint() {
  return [](kb::World& w, const std::string& scene) {
    if (scene != "GamePlay") return;
    Ring* ring = w.findObjectOfType<Ring>();
    if (!ring) return;
    // A chained level's earlier checkpoints count as reached: the last one is open.
    kb::SceneObject* last = &ring->object();
    while (Ring* r = last->getComponent<Ring>()) {
      if (!r->nextRing) break;
      last->setActive(false);
      last = r->nextRing;
      last->setActive(true);
    }
    // The guards sleep: near the gate one would turn the hero to face him. Those the checkpoint
    // waits for count as fought down already: the path to it is this set-up's matter, not the fights.
    for (kb::SceneObject* guard : w.findAllWithTag("Enemy")) guard->setActive(false);
    if (Ring* r = last->getComponent<Ring>()) r->guardsToKill.clear();
    // A challenge's group would wake its own; asleep, the checkpoint finds every guard gone.
    for (ChallengeGroup* group : w.findObjectsOfType<ChallengeGroup>()) group->object().setActive(false);
    heroStartsAt(last->transform().position() - glm::vec3(0.0f, 0.0f, 3.0f))(w, scene);
  };
}

std::string missingInOrder(const ScenarioRun& run, const std::vector<Seen>& expected) {
  std::size_t next = 0;
  std::string after = "the start";
  for (const Seen& want : expected) {
    bool found = false;
    for (; next < run.events.size() && !found; ++next) {
      const TraceEvent& e = run.events[next];
      if (e.ev != want.ev) continue;
      found = true;
      for (auto& [k, v] : want.match.items())
        if (!e.data.contains(k) || e.data[k] != v) found = false;
    }
    if (!found) return want.ev + " " + want.match.dump() + " after " + after;
    after = run.events[next - 1].data.dump();
  }
  return "";
}

}  // namespace kbtest
