// Gravity, drag, kinematic bodies and their toggling, teleports, constraints and resting contact.
#include <cmath>

#include "engine/physics/physics_fixture.h"

namespace kbtest {
namespace {

TEST_F(PhysicsTest, GravityFlagDecidesWhetherABodyFalls) {
  kb::SceneObject* falling = object("falling", {0, 10, 0});
  kb::RigidBody& a = body(falling, 1, true);
  falling->addComponent<kb::SphereCollider>();
  kb::SceneObject* floating = object("floating", {5, 10, 0});
  kb::RigidBody& b = body(floating, 1, false);
  floating->addComponent<kb::SphereCollider>();
  step(25);  // half a second
  // 25 steps of 0.02 s are 0.5 s, so the speed is 4.905 and the ideal drop 1.23. Integrating in
  // steps, with speed updated before position, gives about 1.28, which the 0.1 tolerance on the
  // position allows for.
  EXPECT_NEAR(a.velocity().y, -9.81f * 0.5f, 0.01f);
  EXPECT_NEAR(falling->transform().position().y, 10 - 0.5f * 9.81f * 0.25f, 0.1f);
  // Compared exactly, because with gravity off nothing acts on this body at all.
  EXPECT_EQ(b.velocity().y, 0.0f);
  EXPECT_EQ(floating->transform().position().y, 10.0f);
  // Switching gravity off keeps the speed reached.
  a.setUseGravity(false);
  step(5);
  EXPECT_NEAR(a.velocity().y, -9.81f * 0.5f, 0.01f);
}

// Each step divides the speed by 1 + drag * 0.02. With drag 5 that is 1.1 a step, so 10 falls to
// about 3.86 after ten steps, and with drag 0 it stays 10.
TEST_F(PhysicsTest, DragFollowsTheFormula) {
  const float drags[] = {0.0f, 1.4f, 5.0f};
  for (float d : drags) {
    kb::SceneObject* o = object("mover", {0, 0, 0});
    kb::RigidBody& b = body(o, 1, false);
    o->addComponent<kb::SphereCollider>();
    b.setDrag(d);
    b.setVelocity({10, 0, 0});
    step(10);
    const float expected = 10.0f * std::pow(1.0f / (1.0f + d * 0.02f), 10.0f);
    EXPECT_NEAR(b.velocity().x, expected, 1e-3f) << "drag " << d;
    // The next mover spawns at the same origin, so this one is removed now and cannot take part in
    // the next round.
    w.destroy(o);
    w.flushDestroyed();
  }
}

TEST_F(PhysicsTest, ContinuousCollisionStopsAFastBodyAtAThinFloor) {
  // 60 m/s is 1.2 m a step: a 0.1 m sphere steps clean through a 0.1 m slab unless it is swept.
  staticBox("slab", {0, -0.05f, 0}, {10, 0.1f, 10});
  // Unswept, the centre goes 3, 1.8, 0.6, -0.6: neither of the last two positions overlaps the
  // slab between -0.1 and 0, so no contact is found. After ten steps it is near -9, far below the
  // -1 bound.
  for (bool swept : {false, true}) {
    kb::SceneObject* o = object("bullet", {0, 3, 0});
    kb::RigidBody& b = body(o, 0.2f, false);
    o->addComponent<kb::SphereCollider>().setRadius(0.1f);
    b.setContinuousCollision(swept);
    b.setVelocity({0, -60, 0});
    step(10);
    if (swept)
      EXPECT_GT(o->transform().position().y, -0.1f) << "the swept body stays above the slab";
    else
      EXPECT_LT(o->transform().position().y, -1.0f) << "without sweeping it passes through";
    w.destroy(o);
    w.flushDestroyed();
  }
}

TEST_F(PhysicsTest, CapsuleRestingOnABoxStaysGroundedAtItsHeight) {
  staticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
  // Starts 0.3 above its resting height, so it has to land and settle, not merely stay where it
  // was put.
  kb::SceneObject* hero = object("hero", {0, 0.3f, 0});
  kb::RigidBody& rb = body(hero, 3);
  // Without this the upright capsule could tip over, and the rotation check below would fail.
  rb.setFreezeRotation(true);
  auto& cap = hero->addComponent<kb::CapsuleCollider>();
  // Height 1.8 includes the round ends, so a centre at 0.9 puts the capsule's lowest point at the
  // object's origin. That is why the object rests at y 0 and the bounds' minimum equals its
  // position.
  cap.setCenter({0, 0.9f, 0});
  cap.setRadius(0.3f);
  cap.setHeight(1.8f);
  step(150);
  EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.02f);
  EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);
  EXPECT_NEAR(glm::length(hero->transform().rotation() - glm::quat(1, 0, 0, 0)), 0.0f, 1e-4f);
  // The grounded ray from the capsule centre: the floor lies 0.9 below it.
  const glm::vec3 centre = hero->transform().position() + glm::vec3(0, 0.9f, 0);
  // The mask leaves out only layer 8, and the hero is on layer 0. The ray starts inside the hero's
  // own capsule, yet the hit has to be the floor.
  auto below = kb::Physics::raycast(centre, {0, -1, 0}, 1.0f, ~kb::Physics::layerBit(8));
  ASSERT_TRUE(below);
  EXPECT_EQ(below->object->name(), "floor");
  EXPECT_NEAR(below->distance, 0.9f, 0.03f);
  EXPECT_EQ(cap.bounds().min().y, hero->transform().position().y);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  staticBox("floor", {0, -0.5f, 0}, {40, 1, 40});
  kb::SceneObject* pusher = object("pusher", {-3, 0.5f, 0});
  body(pusher).setKinematic(true);
  box(pusher, {1, 1, 1});
  log(pusher, "pusher");
  kb::SceneObject* crate = object("crate", {0, 0.5f, 0});
  body(crate, 1);
  box(crate, {1, 1, 1});
  step(10);
  // 100 moves of 0.05 carry the pusher from x -3 to 2. Two half boxes of 0.5 put the crate's
  // centre at 3 or further, and the 2.8 bound leaves room for a little overlap.
  for (int i = 0; i < 100; ++i) {
    pusher->transform().translate({0.05f, 0, 0}, kb::Space::World);
    step();
  }
  EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-4f) << "the simulation never moves it";
  EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4f);
  EXPECT_GT(crate->transform().position().x, 2.8f) << "pushed ahead";
  // It met the crate but reports nothing against the floor.
  EXPECT_EQ(count("pusher.collide:crate"), 1);
  EXPECT_EQ(count("pusher.collide:floor"), 0);
}

// Toggles its body's kinematic flag from inside the physics step's fixedUpdate.
class Toggler : public kb::Behaviour {
 public:
  // steps counts finished calls from 0, so the default of -1 never matches and leaves that toggle
  // off.
  int onStep = -1, offStep = -1, steps = 0;
  void fixedUpdate() override {
    auto* rb = getComponent<kb::RigidBody>();
    if (steps == onStep) rb->setKinematic(true);
    if (steps == offStep) {
      // Released before the velocity is set, so the speed is given to a body that is dynamic
      // again.
      rb->setKinematic(false);
      rb->setVelocity({0, 2, 0});
    }
    ++steps;
  }
};

TEST_F(PhysicsTest, KinematicToggleDuringTheStepFreezesAndReleasesTheBody) {
  kb::SceneObject* o = object("o", {0, 10, 0});
  kb::RigidBody& rb = body(o);
  o->addComponent<kb::SphereCollider>();
  auto& t = o->addComponent<Toggler>();
  t.onStep = 10;
  t.offStep = 20;
  // Runs calls 0 to 9. The freeze happens in call 10, at the start of the next batch, so the
  // height read in between is the one the body must keep.
  step(10);
  const float yAtFreeze = o->transform().position().y;
  step(10);
  EXPECT_TRUE(rb.isKinematic());
  EXPECT_NEAR(o->transform().position().y, yAtFreeze, 1e-5f) << "frozen in place";
  step();
  EXPECT_FALSE(rb.isKinematic());
  // The release and the simulation fall in the same step, so one step of gravity is already taken
  // off: 2 - 0.196 = 1.804.
  EXPECT_NEAR(rb.velocity().y, 2.0f - 9.81f * 0.02f, 1e-3f) << "the velocity given with the release holds";
  step(30);
  EXPECT_LT(o->transform().position().y, yAtFreeze);
}

TEST_F(PhysicsTest, TeleportKeepsVelocityAndConstraintsHoldTheirAxes) {
  kb::SceneObject* o = object("o", {0, 0, 0});
  kb::RigidBody& rb = body(o, 1, false);
  o->addComponent<kb::SphereCollider>();
  rb.setVelocity({1, 0, 0});
  step();
  // Only the position is replaced. The next step moves on from x 0 at the old speed of 1, which
  // gives x 0.02.
  rb.setPosition({0, 5, 0});
  step();
  EXPECT_NEAR(o->transform().position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(o->transform().position().x, 0.02f, 1e-4f);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
  rb.setFreezeRotation(true);
  rb.setFreezePositionX(true);
  rb.setAngularVelocity({0, 3, 0});
  // Sets speed on the frozen x axis and on the free y axis together: the step must clear the first
  // and leave the second alone.
  rb.setVelocity({4, 1, 0});
  step();
  EXPECT_EQ(rb.angularVelocity(), glm::vec3(0.0f));
  EXPECT_EQ(rb.velocity().x, 0.0f);
  EXPECT_NEAR(rb.velocity().y, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, ForcesAccumulateUntilTheStep) {
  kb::SceneObject* o = object("o", {0, 0, 0});
  kb::RigidBody& rb = body(o, 2, false);
  o->addComponent<kb::SphereCollider>();
  rb.addForce({10, 0, 0});
  rb.addForce({10, 0, 0});
  step();
  // Both forces add up before the step uses them: 20 / 2 kg * 0.02 s = 0.2.
  EXPECT_NEAR(rb.velocity().x, 20.0f / 2.0f * 0.02f, 1e-4f);
  rb.addForce({0, 0, 6}, kb::ForceMode::Impulse);
  // An impulse shows in the velocity without a step, divided by the mass: 6 / 2 = 3.
  EXPECT_NEAR(rb.velocity().z, 3.0f, 1e-5f);
  o->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  rb.addRelativeForce({0, 0, 1}, kb::ForceMode::VelocityChange);  // own forward is world +x
  // VelocityChange ignores the mass of 2, so the full 1 is added to the 0.2 from before.
  EXPECT_NEAR(rb.velocity().x, 0.2f + 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, DisabledBodyLeavesItsCollidersAsStaticGeometry) {
  kb::SceneObject* o = object("o", {0, 10, 0});
  kb::RigidBody& rb = body(o);
  box(o, {1, 1, 1});
  step(10);
  const float y = o->transform().position().y;
  rb.setEnabled(false);
  step(10);
  EXPECT_EQ(o->transform().position().y, y);
  // The collider must still be found where the body stopped, but with no rigidBody in the hit, as
  // for static geometry.
  auto h = kb::Physics::raycast({0, y, -5}, {0, 0, 1}, 10);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->rigidBody, nullptr);
  rb.setEnabled(true);
  step(5);
  EXPECT_LT(o->transform().position().y, y);
}

TEST_F(PhysicsTest, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
  kb::SceneObject* o = object("o", {0, 0, 0});
  kb::RigidBody& rb = body(o, 1, false);
  rb.setInterpolate(true);
  o->addComponent<kb::SphereCollider>();
  rb.setVelocity({1, 0, 0});
  step(3);
  // After three steps the last two poses are x 0.04 and 0.06. Half a step on, the blend should lie
  // near 0.05, and the bounds accept anything between the two.
  w.frame(0.01f);  // half a step: no physics step runs
  ASSERT_EQ(w.lastFixedSteps(), 0);
  const float x = rb.interpolatedPosition().x;
  EXPECT_GT(x, 0.04f - 1e-4f);
  EXPECT_LT(x, 0.06f + 1e-4f);
}

}  // namespace
}  // namespace kbtest
