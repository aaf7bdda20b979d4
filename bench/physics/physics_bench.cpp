// bench_physics: the same world stepped through our components and straight in Bullet (60 capsule
// characters, 500 static boxes, 200 ray casts per step, 2,000 steps), then the navigation-mesh
// build of a 150 m level with 300 obstacles and the crowd update of 60 agents.
//
//   bench_physics [steps]
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Both runs advance by this step; 2,000 steps simulate 40 s.
constexpr float kDt = 0.02f;
constexpr int kCharacters = 60, kBoxes = 500, kRays = 200;

// Plain numbers, tied to neither engine, from which both runs build the same world.
struct Scene {
  struct Box {
    glm::vec3 pos, size;
  };
  struct Character {
    glm::vec3 pos, vel;
  };
  std::vector<Box> boxes;
  std::vector<Character> characters;
  std::vector<glm::vec3> rayOrigins;
};

// The fixed seed makes every run of the program draw the same scene. The order of the draws
// matters: an extra one early on shifts everything after it.
Scene makeScene() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> xz(-70.0f, 70.0f), size(0.5f, 3.0f), speed(-3.0f, 3.0f);
  Scene s;
  for (int i = 0; i < kBoxes; ++i) {
    const glm::vec3 sz(size(rng), size(rng), size(rng));
    // The centre is half the height up, so each box rests on the floor, whose top is at y = 0: a
    // box 2 m high is centred at y = 1.
    s.boxes.push_back({{xz(rng), sz.y * 0.5f, xz(rng)}, sz});
  }
  // The y here is that of the feet, 5 cm above the floor. Both runs add 0.9 m to reach the
  // capsule's centre.
  for (int i = 0; i < kCharacters; ++i)
    s.characters.push_back({{xz(rng), 0.05f, xz(rng)}, {speed(rng), 0, speed(rng)}});
  // Rays start 10 m up and are cast 20 m down, so they reach past the floor. They start within 70
  // m of the middle on each axis and the floor extends to 80, so none misses it at the edge.
  for (int i = 0; i < kRays; ++i) s.rayOrigins.push_back({xz(rng), 10.0f, xz(rng)});
  return s;
}

// Our components: a behaviour casts the rays in fixedUpdate, as game code would.
class Caster : public kb::Behaviour {
 public:
  // Borrowed from the scene and read without a check, so it must be set before the first frame.
  const std::vector<glm::vec3>* origins = nullptr;
  int hits = 0;
  void fixedUpdate() override {
    for (const glm::vec3& o : *origins)
      if (kb::Physics::raycast(o, {0, -1, 0}, 20.0f)) ++hits;
  }
};

// Builds the scene from spawned objects and times whole world frames, in which Caster casts its
// rays and the physics steps. Returns milliseconds; hits receives the count of the timed steps.
double runOurs(const Scene& s, int steps, int& hits) {
  kb::World w;
  kb::PhysicsWorld physics(w);
  kb::SceneObject* floor = w.spawn("floor");
  floor->transform().setPosition({0, -0.5f, 0});
  floor->addComponent<kb::BoxCollider>().setSize({160, 1, 160});
  for (const auto& b : s.boxes) {
    kb::SceneObject* o = w.spawn("box");
    o->transform().setPosition(b.pos);
    o->addComponent<kb::BoxCollider>().setSize(b.size);
  }
  for (const auto& c : s.characters) {
    kb::SceneObject* o = w.spawn("character");
    o->transform().setPosition(c.pos);
    auto& rb = o->addComponent<kb::RigidBody>();
    rb.setMass(3);
    // Keeps the capsules upright, as the zero angular factor does in runBullet.
    rb.setFreezeRotation(true);
    rb.setVelocity(c.vel);
    auto& cap = o->addComponent<kb::CapsuleCollider>();
    // Half of the 1.8 m height, so the capsule's lower end is at the object's own position.
    cap.setCenter({0, 0.9f, 0});
    cap.setRadius(0.3f);
    cap.setHeight(1.8f);
  }
  auto& caster = w.spawn("caster")->addComponent<Caster>();
  caster.origins = &s.rayOrigins;
  w.frame(kDt);  // set-up step, not timed
  // Drops the hits of the set-up step, so that count and time cover the same steps.
  caster.hits = 0;
  const auto t0 = Clock::now();
  for (int i = 0; i < steps; ++i) w.frame(kDt);
  const double ms = msSince(t0);
  hits = caster.hits;
  return ms;
}

// Repeats runOurs with the same shapes, masses, velocities and rays. The world is declared after
// the parts it points to, so it is destroyed before them.
double runBullet(const Scene& s, int steps, int& hits) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getSolverInfo().m_numIterations = 20;  // as our world runs it
  // Bullet keeps plain pointers to shapes and bodies; these vectors own them and must last as long
  // as the world uses them.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto add = [&](std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& pos) {
    btVector3 inertia(0, 0, 0);
    // A mass of 0 makes a body static in Bullet, and its inertia stays zero.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform.setOrigin(pos);
    auto body = std::make_unique<btRigidBody>(info);
    world.addRigidBody(body.get());
    shapes.push_back(std::move(shape));
    bodies.push_back(std::move(body));
    return bodies.back().get();
  };
  // btBoxShape takes half extents: 80, 0.5 and 80 give the same 160 x 1 x 160 floor as above.
  add(std::make_unique<btBoxShape>(btVector3(80, 0.5f, 80)), 0, btVector3(0, -0.5f, 0));
  for (const auto& b : s.boxes)
    add(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f), 0,
        btVector3(b.pos.x, b.pos.y, b.pos.z));
  for (const auto& c : s.characters) {
    // Bullet's capsule height leaves out the round ends: 1.2 + 2 x 0.3 = 1.8 m, the full height
    // set in runOurs.
    btRigidBody* rb = add(std::make_unique<btCapsuleShape>(0.3f, 1.2f), 3, btVector3(c.pos.x, c.pos.y + 0.9f, c.pos.z));
    rb->setAngularFactor(0);
    // Resting bodies would otherwise fall asleep and make later steps cheaper.
    rb->setActivationState(DISABLE_DEACTIVATION);
    rb->setLinearVelocity(btVector3(c.vel.x, c.vel.y, c.vel.z));
  }
  // Rays first, then the step.
  auto stepOnce = [&] {
    for (const glm::vec3& o : s.rayOrigins) {
      const btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 20.0f, o.z);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      world.rayTest(from, to, cb);
      if (cb.hasHit()) ++hits;
    }
    // Step and fixed step are equal and one substep is allowed, so each call advances the world by
    // exactly one step without interpolation.
    world.stepSimulation(kDt, 1, kDt);
  };
  stepOnce();
  hits = 0;
  const auto t0 = Clock::now();
  for (int i = 0; i < steps; ++i) stepOnce();
  const double ms = msSince(t0);
  // The vectors are destroyed before the world, so the bodies have to leave it while they still
  // exist.
  for (auto& b : bodies) world.removeRigidBody(b.get());
  return ms;
}

// Times two things in one world: repeated mesh builds, then a crowd that walks on the last mesh
// built.
void navigation() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> xz(-72.0f, 72.0f), size(1.0f, 4.0f), height(1.0f, 3.0f);
  kb::World w;
  kb::NavSystem nav(w);
  kb::SceneObject* floor = w.spawn("floor");
  floor->transform().setPosition({0, -0.5f, 0});
  floor->addComponent<kb::BoxCollider>().setSize({150, 1, 150});
  floor->addComponent<kb::NavSurface>();
  kb::SceneObject* obstacles = w.spawn("obstacles");
  // Set once on the parent; the 300 boxes are spawned as its children.
  obstacles->addComponent<kb::NavSurface>().walkable = false;
  for (int i = 0; i < 300; ++i) {
    kb::SceneObject* o = w.spawn("obstacle", obstacles);
    // Drawn once and kept, because the centre needs half of it and the box the whole.
    const float h = height(rng);
    o->transform().setPosition({xz(rng), h * 0.5f, xz(rng)});
    o->addComponent<kb::BoxCollider>().setSize({size(rng), h, size(rng)});
  }
  std::vector<double> builds;
  for (int i = 0; i < 5; ++i) {
    // The same level is built five times; the time is the one the system reports itself, and
    // builds[2] is the median after sorting.
    kb::NavSystem::build(w);
    builds.push_back(nav.lastBuildMilliseconds());
  }
  std::sort(builds.begin(), builds.end());
  std::printf("navmesh build, 150 m x 150 m, 300 obstacles: %.1f ms (median of 5; %d polygons)  aim < 150 ms\n",
              builds[2], nav.mesh()->polygonCount());

  std::vector<kb::NavAgent*> agents;
  std::uniform_real_distribution<float> spot(-60.0f, 60.0f);
  for (int i = 0; i < 60; ++i) {
    kb::SceneObject* o = w.spawn("agent");
    o->transform().setPosition({spot(rng), 0, spot(rng)});
    agents.push_back(&o->addComponent<kb::NavAgent>());
  }
  // One update with the new agents in place, before they get destinations and before timing
  // starts.
  nav.updateCrowd(1.0f / 60.0f);
  for (kb::NavAgent* a : agents) a->setDestination({spot(rng), 0, spot(rng)});
  constexpr int kUpdates = 1200;
  double total = 0.0, worst = 0.0;
  int arrivals = 0;
  for (int i = 0; i < kUpdates; ++i) {
    const auto t0 = Clock::now();
    nav.updateCrowd(1.0f / 60.0f);
    const double ms = msSince(t0);
    total += ms;
    worst = std::max(worst, ms);
    for (kb::NavAgent* a : agents)
      if (a->remainingDistance() <= a->stoppingDistance) {
        // An agent that has arrived gets a new goal at once, so the crowd stays busy through the
        // 1200 updates, or 20 s. This happens after the clock is read and does not count.
        ++arrivals;
        a->setDestination({spot(rng), 0, spot(rng)});
      }
  }
  std::printf("crowd update, 60 agents: %.3f ms mean, %.3f ms worst over %d updates (%d arrivals)  aim < 0.3 ms\n",
              total / kUpdates, worst, kUpdates, arrivals);
}

}  // namespace

// Runs both versions on one scene, so their times can be divided: a ratio of 1.25 means our
// components take a quarter longer than Bullet alone. At least one step is forced because the
// per-step figures divide by it; 1000 ms over 2,000 steps prints as 500 us.
int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const Scene s = makeScene();
  int oursHits = 0, bulletHits = 0;
  const double ours = runOurs(s, steps, oursHits);
  const double bullet = runBullet(s, steps, bulletHits);
  std::printf("physics, %d capsules, %d static boxes, %d rays per step, %d steps:\n", kCharacters, kBoxes, kRays,
              steps);
  std::printf("  our components: %8.1f ms (%.1f us per step, %d ray hits)\n", ours, ours * 1000.0 / steps, oursHits);
  std::printf("  Bullet itself:  %8.1f ms (%.1f us per step, %d ray hits)\n", bullet, bullet * 1000.0 / steps,
              bulletHits);
  std::printf("  ratio: %.2f  aim <= 1.25\n", ours / bullet);
  navigation();
  return 0;
}
