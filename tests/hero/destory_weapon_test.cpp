/*
 * Checks the timing of missiles, of a pulsing trail and of a camera shake by stepping a world in
 * fixed frames and reading the state back. The missile tests share a fixture that builds an arrow
 * or a shuriken without gravity, so its velocity comes from its own push. Collisions are handed
 * straight to onCollisionEnter, which lets a test choose their moment. The trail and shake tests
 * each use a world of their own without physics.
 */
#include "hero/destory_weapon.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/trail_renderer.h"
#include "hero/shake_camera.h"
#include "hero/trail_effect_manager.h"

namespace {

class MissileTest : public ::testing::Test {
 protected:
  MissileTest() {
    physics = std::make_unique<kb::PhysicsWorld>(world);
    physics->setGravity({0, 0, 0});
  }
  // Everything is set before activate, so the missile starts with its final settings. The order of
  // the children matters: Feathers is child 0 and InnerCamera child 1, which the tests read by
  // index.
  kb::SceneObject* missile(bool shuriken) {
    kb::SceneObject* o = world.createObject(shuriken ? "Star" : "Arrow");
    o->setTag("Weapon");
    o->transform().setPosition({0, 1, 0});
    auto& body = o->addComponent<kb::RigidBody>();
    body.setMass(0.1f);
    o->addComponent<kb::SphereCollider>();
    o->addComponent<DestoryWeapon>().isSurriken = shuriken;
    world.createObject("Feathers", o);
    kb::SceneObject* eye = world.createObject("InnerCamera", o);
    eye->setActive(false);
    world.activate(*o);
    return o;
  }
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest frame count, so 0.22 s gives 11 frames even if the float
    // product falls just short of 11.
    for (int i = 0, n = static_cast<int>(seconds * 50.0f + 0.5f); i < n; ++i) world.frame(0.02f);
  }
  // Declared before physics, which is built on it: members are destroyed in reverse order, so
  // physics goes first.
  kb::World world;
  std::unique_ptr<kb::PhysicsWorld> physics;
};

TEST_F(MissileTest, AnArrowFliesAlongItsForwardAxisWithItsCameraOnForOneSecond) {
  kb::SceneObject* arrow = missile(false);
  arrow->transform().setEulerAngles({0, 90, 0});  // forward is world +x
  EXPECT_TRUE(arrow->transform().child(1)->object().activeSelf());
  run(0.5f);
  const glm::vec3 v = arrow->getComponent<kb::RigidBody>()->velocity();
  EXPECT_GT(v.x, 10.0f);
  EXPECT_NEAR(v.z, 0.0f, 1e-3f);
  // Brings the flight to 1.02 s, just past the camera's one second.
  run(0.52f);
  EXPECT_FALSE(arrow->transform().child(1)->object().activeSelf());
}

TEST_F(MissileTest, AShurikenIsPushedAlongItsOwnMinusX) {
  kb::SceneObject* star = missile(true);
  run(0.2f);
  EXPECT_LT(star->getComponent<kb::RigidBody>()->velocity().x, -10.0f);
  EXPECT_FALSE(star->transform().child(1)->object().activeSelf());  // no inner camera
}

TEST_F(MissileTest, CollisionsCountOnlyAfterTheReleaseTimeAndNotOnObjectsNamedEnemy) {
  kb::SceneObject* arrow = missile(false);
  auto* flight = arrow->getComponent<DestoryWeapon>();
  kb::SceneObject* wall = world.spawn("Wall");
  auto& wallCollider = wall->addComponent<kb::BoxCollider>();
  kb::Collision touch;
  touch.collider = &wallCollider;
  touch.object = wall;
  flight->onCollisionEnter(touch);
  EXPECT_FALSE(flight->isCollide);  // before 0.2 s: keeps being pushed
  run(0.22f);
  // The same wall is ignored under this name and counted again once renamed, so the name alone
  // decides.
  wall->setName("Enemy");
  flight->onCollisionEnter(touch);
  EXPECT_FALSE(flight->isCollide);
  wall->setName("Wall");
  flight->onCollisionEnter(touch);
  EXPECT_TRUE(flight->isCollide);
}

TEST_F(MissileTest, AMissileRemovesItselfTenSecondsAfterLaunchEvenAfterAHit) {
  kb::SceneObject* arrow = missile(false);
  run(5.0f);
  kb::SceneObject* wall = world.spawn("Wall");
  kb::Collision touch;
  touch.collider = &wall->addComponent<kb::BoxCollider>();
  arrow->getComponent<DestoryWeapon>()->onCollisionEnter(touch);
  // Reaches 9.9 s, and the next run 10.1 s; the hit at 5 s neither shortens nor restarts the ten
  // seconds.
  run(4.9f);
  EXPECT_NE(world.find("Arrow"), nullptr);
  run(0.2f);
  EXPECT_EQ(world.find("Arrow"), nullptr);
}

TEST(TrailPulse, TheTrailTimeStepsTowardsPointOneThenSwingsAcrossIt) {
  kb::World world;
  kb::SceneObject* o = world.createObject("Swoosh");
  auto& trail = o->addComponent<kb::TrailRenderer>();
  trail.setTime(0.3f);
  o->addComponent<TrailEffectManager>();
  world.activate(*o);
  std::vector<float> seen{trail.time()};  // the first pulse runs at activation
  for (int i = 0; i < 12; ++i) {
    for (int f = 0; f < 5; ++f) world.frame(0.02f);  // 0.1 s
    seen.push_back(trail.time());
  }
  EXPECT_NEAR(seen[0], 0.25f, 1e-5f);
  EXPECT_NEAR(seen[1], 0.2f, 1e-5f);
  EXPECT_NEAR(seen[2], 0.15f, 1e-5f);
  EXPECT_NEAR(seen[3], 0.1f, 1e-5f);
  // From 0.1 on, each pulse either keeps the value or moves it by 0.05, staying between 0.05 and
  // 0.15.
  for (std::size_t i = 3; i < seen.size(); ++i) {
    EXPECT_GE(seen[i], 0.05f - 1e-5f) << i;
    EXPECT_LE(seen[i], 0.15f + 1e-5f) << i;
    const float step = std::abs(seen[i] - seen[i - 1]);
    EXPECT_TRUE(step < 1e-5f || std::abs(step - 0.05f) < 1e-5f) << i;
  }
}

TEST(CameraShake, ShakesForTwentyFiveFramesAndKeepsTheLastPose) {
  kb::World world;
  kb::SceneObject* o = world.spawn("Camera");
  auto& shake = o->addComponent<ShakeCamera>();
  shake.shakePosition = true;
  shake.DoShake();
  int frames = 1;  // the first displacement happens at once
  // The limit of 100 ends the loop should the shake never stop.
  while (shake.isShakeRunning && frames < 100) {
    world.frame(1.0f / 60);
    ++frames;
  }
  EXPECT_EQ(frames, 26);  // 25 displaced frames, then the routine ends
  EXPECT_GT(glm::length(o->transform().position()), 0.0f);
  EXPECT_LT(glm::length(o->transform().position()), 0.5f);
  shake.DoShake();
  shake.DoShake();  // a second request while running only moves the saved pose
  EXPECT_EQ(shake.runningRoutineCount(), 1u);
}

}  // namespace
