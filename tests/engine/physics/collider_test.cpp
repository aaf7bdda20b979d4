// Trigger enter/stay/exit, exits on disable and destroy, collision contacts of compound bodies,
// and collider bounds.
#include "engine/physics/physics_fixture.h"

namespace kbtest {
namespace {

// Surrounds the origin with a trigger zone 2 wide, so it spans -1 to 1 on each axis. A ball of
// radius 0.25 overlaps it while its x lies within 1.25 of the centre: x = 0 is inside, while -3
// and 3 are clear of it. Both objects log into the same lines.
class TriggerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    staticBox("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    log(w.find("zone"), "zone");
  }
  // A kinematic ball at `x`, moved by hand.
  kb::SceneObject* ball(float x) {
    kb::SceneObject* o = object("ball", {x, 0, 0});
    // Kinematic, so the ball stays where a test puts it, yet it still gives the pair the body that
    // a trigger needs on one side.
    body(o).setKinematic(true);
    o->addComponent<kb::SphereCollider>().setRadius(0.25f);
    log(o, "ball");
    return o;
  }
  // Picks out one side's lines in the order they were heard. Both sides write into one list, so
  // comparing them separately leaves the order between zone and ball open. The dot in the prefix
  // keeps a label from matching a longer one that starts the same way.
  std::vector<std::string> only(const std::string& label) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind(label + ".", 0) == 0) out.push_back(l);
    return out;
  }
};

// Two steps outside log nothing. Three steps inside give one enter and two stays, since the step
// that reports the enter sends no stay. Of the last two steps outside, one sends the exit and the
// other is silent.
TEST_F(TriggerTest, EnterThenStayEachStepThenExit) {
  kb::SceneObject* b = ball(-3);
  step(2);
  EXPECT_TRUE(lines.empty());
  b->transform().setPosition({0, 0, 0});
  step(3);
  b->transform().setPosition({3, 0, 0});
  step(2);
  EXPECT_EQ(only("zone"),
            (std::vector<std::string>{"zone.enter:ball", "zone.stay:ball", "zone.stay:ball", "zone.exit:ball"}));
  EXPECT_EQ(only("ball"),
            (std::vector<std::string>{"ball.enter:zone", "ball.stay:zone", "ball.stay:zone", "ball.exit:zone"}));
}

TEST_F(TriggerTest, DisablingAColliderInsideFiresExitAtOnce) {
  kb::SceneObject* b = ball(0);
  step();
  ASSERT_EQ(count("zone.enter:ball"), 1);
  lines.clear();
  // The exits must come from this call itself: the counts below are read before another step runs.
  b->getComponent<kb::SphereCollider>()->setEnabled(false);
  EXPECT_EQ(count("zone.exit:ball"), 1);
  EXPECT_EQ(count("ball.exit:zone"), 1);
  step(2);
  // The two lines are the exits already heard, one per side. A later step that noticed the lost
  // overlap again would add a third.
  EXPECT_EQ(lines.size(), 2u);
  // Enabled again inside: a fresh enter.
  b->getComponent<kb::SphereCollider>()->setEnabled(true);
  step();
  EXPECT_EQ(count("zone.enter:ball"), 1);
}

TEST_F(TriggerTest, DeactivatingOrDestroyingTheObjectFiresExit) {
  kb::SceneObject* b = ball(0);
  step();
  lines.clear();
  b->setActive(false);
  // The ball's own behaviours are inactive now: only the zone hears it.
  EXPECT_EQ(lines, (std::vector<std::string>{"zone.exit:ball"}));
  // Going active again starts a new overlap, which the step below registers. Without it destroy
  // would have no open overlap to end.
  b->setActive(true);
  step();
  lines.clear();
  w.destroy(b);
  w.frame(0.001f);  // destruction at the end of the frame, no step
  EXPECT_EQ(count("zone.exit:ball"), 1);
  // Further steps must neither repeat the exit nor send a stay for the destroyed ball.
  step(2);
  EXPECT_EQ(count("zone.exit:ball"), 1);
  EXPECT_EQ(count("zone.stay:ball"), 0);
}

TEST_F(TriggerTest, AHookThatDisablesTheOtherColliderEndsItsOverlap) {
  // The zone switches off whatever enters it, as a pick-up does.
  struct Picker : kb::Behaviour {
    // Runs while the enter is being delivered, so the overlap ends in the middle of the dispatch.
    // The zone must still hear one exit, and no stay may follow for the collider that is now off.
    void onTriggerEnter(kb::Collider& other) override { other.setEnabled(false); }
  };
  w.find("zone")->addComponent<Picker>();
  ball(0);
  step(3);
  EXPECT_EQ(count("zone.enter:ball"), 1);
  EXPECT_EQ(count("zone.exit:ball"), 1);
  EXPECT_EQ(count("zone.stay:ball"), 0);
}

// The wall and the second zone both overlap the first zone, but none of the three has a body, so
// the pairs stay silent. Adding one object with a body at the same spot is enough for an enter.
TEST_F(PhysicsTest, TriggersNeedABodyOnOneSide) {
  staticBox("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
  log(w.find("zone"), "zone");
  staticBox("wall", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  staticBox("otherZone", {0.5f, 0, 0}, {1, 1, 1}, 0, true);
  step(2);
  EXPECT_TRUE(lines.empty()) << "static against static reports nothing";
  kb::SceneObject* d = object("dynamic", {0, 0, 0});
  body(d, 1, false);
  box(d, {0.2f, 0.2f, 0.2f});
  step();
  EXPECT_EQ(count("zone.enter:dynamic"), 1);
}

// The hand's underside starts at 1.85 and the guard's own box at 2.5, so the hand lands first and
// carries the body. The contact must then name the hand's collider, although the rigid body sits
// on its parent.
TEST_F(PhysicsTest, ContactsNameTheChildColliderOfACompoundBody) {
  staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  ContactLog& floorLog = log(w.find("floor"), "floor");
  kb::SceneObject* guard = object("guard", {0, 3, 0});
  kb::RigidBody& rb = body(guard);
  // Keeps the guard upright on the narrow hand box. A tilt would spoil both the vertical normal
  // and the resting height checked below.
  rb.setFreezeRotation(true);
  box(guard, {1, 1, 1});
  ContactLog& guardLog = log(guard, "guard");
  kb::SceneObject* hand = object("hand", {0, 2, 0}, guard);  // hangs below the body
  hand->setTag("Weapon");
  kb::BoxCollider& handBox = box(hand, {0.3f, 0.3f, 0.3f});
  ContactLog& handLog = log(hand, "hand");
  step(60);
  ASSERT_EQ(guardLog.collisions.size(), 1u) << "one enter while it rests";
  const kb::Collision& c = guardLog.collisions[0];
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_EQ(c.contacts[0].thisCollider, &handBox);
  EXPECT_EQ(c.contacts[0].thisCollider->object().tag(), "Weapon");
  EXPECT_EQ(c.contacts[0].otherCollider->object().name(), "floor");
  EXPECT_EQ(c.object->name(), "floor");
  // The floor has a collider but no body, so a listener has to accept null here and use the object
  // instead.
  EXPECT_EQ(c.rigidBody, nullptr);
  EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "from the floor towards the guard";
  EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_EQ(handLog.collisions.size(), 1u) << "the child's own object hears it too";
  ASSERT_EQ(floorLog.collisions.size(), 1u);
  // The same touch from the floor's side: this and other change places and the normal turns round.
  // The object is the one that owns the body, the guard, so the hand can be recognised only
  // through the contact's collider.
  const kb::Collision& f = floorLog.collisions[0];
  EXPECT_EQ(f.contacts[0].thisCollider->object().name(), "floor");
  EXPECT_EQ(f.contacts[0].otherCollider, &handBox);
  EXPECT_EQ(f.rigidBody, &rb);
  EXPECT_EQ(f.object, guard);
  EXPECT_NEAR(f.contacts[0].normal.y, -1.0f, 1e-3f);
  // The hand's centre hangs 1 below the guard's and its box reaches 0.15 further, so the guard
  // rests 1.15 above the floor's top at 0.
  EXPECT_NEAR(guard->transform().position().y, 1.15f + 0.0f, 0.03f) << "resting on the hand";
}

// Reads the stays as well as the enters, with the colliders of each contact.
class StayLog : public kb::Behaviour {
 public:
  int enters = 0;
  std::vector<std::vector<kb::Collider*>> stays;  // this side's colliders, one list per stay
  void onCollisionEnter(const kb::Collision&) override { ++enters; }
  // Called once for each touching pair, so a body on the floor and against a crate adds two lists
  // per step. Only the collider pointers are kept from the collision.
  void onCollisionStay(const kb::Collision& c) override {
    std::vector<kb::Collider*> mine;
    for (const kb::ContactPoint& cp : c.contacts) mine.push_back(cp.thisCollider);
    stays.push_back(mine);
  }
};

TEST_F(PhysicsTest, AColliderSwitchedOnInsideATouchingBodyIsReportedByStaysOnly) {
  // A guard pressed against a crate: the pair already touches, so his strike collider, switched on
  // inside the crate, begins nothing; only the stays carry it.
  staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  // The crate spans x from 0.4 to 1.4 and the guard's box ends at 0.4, so their faces meet from
  // the start. The fist spans 0.5 to 0.9, wholly inside the crate.
  kb::SceneObject* crate = object("crate", {0.9f, 0.5f, 0});
  body(crate, 50.0f).setFreezeRotation(true);
  box(crate, {1, 1, 1});
  kb::SceneObject* guard = object("guard", {0, 0.5f, 0});
  body(guard, 50.0f).setFreezeRotation(true);
  box(guard, {0.8f, 1, 0.8f});
  kb::SceneObject* fist = object("fist", {0.7f, 0.5f, 0}, guard);  // reaches into the crate
  kb::BoxCollider& fistBox = box(fist, {0.4f, 0.2f, 0.2f});
  fistBox.setEnabled(false);
  StayLog& stay = guard->addComponent<StayLog>();
  step(10);
  ASSERT_EQ(stay.enters, 2) << "the floor and the crate, once each";
  // Marks where the stays from before the switch end, so that the search below reads only later
  // ones.
  const std::size_t before = stay.stays.size();
  // Ten steps hold one enter and up to nine stays per pair. Asking for eight each, 16 in all,
  // leaves one step of slack.
  EXPECT_GE(before, 2u * 8u) << "both pairs stay at every later step";
  fistBox.setEnabled(true);
  step(3);
  EXPECT_EQ(stay.enters, 2) << "no new enter for a collider switched on inside";
  bool fistSeen = false;
  for (std::size_t i = before; i < stay.stays.size(); ++i)
    for (kb::Collider* c : stay.stays[i]) fistSeen = fistSeen || c == &fistBox;
  EXPECT_TRUE(fistSeen) << "the stays name the strike collider";
}

// Runs the same scene twice, each time in a fresh world, so the shove of the first pass cannot
// reach the second. The strike box spans z from 0.2 to 2.2 and the hero 0.7 to 1.3, while the
// guard's own box ends at 0.25: only the strike box can touch him.
TEST_F(PhysicsTest, AColliderThatDoesNotPushIsReportedButLeavesTheOtherBodyWhereItIs) {
  // A strike box switched on deep inside a body beside its owner: with pushes off the body stays put.
  for (bool pushes : {true, false}) {
    kb::World world;
    kb::PhysicsWorld sim(world);
    auto spawnBox = [&](const char* name, glm::vec3 at, kb::SceneObject* parent, glm::vec3 size) {
      kb::SceneObject* o = world.spawn(name, parent);
      o->transform().setPosition(at);
      o->addComponent<kb::BoxCollider>().setSize(size);
      return o;
    };
    kb::SceneObject* guard = spawnBox("guard", {0, 5, 0}, nullptr, {0.6f, 1.8f, 0.5f});
    auto& guardBody = guard->addComponent<kb::RigidBody>();
    guardBody.setKinematic(true);
    kb::SceneObject* strike = spawnBox("strike", {0, 5, 1.2f}, guard, {0.4f, 0.5f, 2.0f});
    auto& strikeBox = *strike->getComponent<kb::BoxCollider>();
    strikeBox.setPushes(pushes);
    // Off for the first three steps, so that the box appears inside a body already being
    // simulated, as a strike does.
    strikeBox.setEnabled(false);
    kb::SceneObject* hero = spawnBox("hero", {0, 5, 1.0f}, nullptr, {0.6f, 1.8f, 0.6f});
    auto& heroBody = hero->addComponent<kb::RigidBody>();
    // Without gravity, movement measured later can come only from the strike box.
    heroBody.setUseGravity(false);
    StayLog& heard = hero->addComponent<StayLog>();
    for (int i = 0; i < 3; ++i) world.frame(world.fixedDeltaTime());
    strikeBox.setEnabled(true);
    for (int i = 0; i < 10; ++i) world.frame(world.fixedDeltaTime());
    const float moved = glm::distance(hero->transform().position(), glm::vec3(0, 5, 1.0f));
    if (pushes)
      EXPECT_GT(moved, 0.2f) << "a solid box shoves him out";
    else
      EXPECT_LT(moved, 1e-3f) << "a box that does not push leaves him";
    EXPECT_GE(heard.enters + static_cast<int>(heard.stays.size()), 1) << "the touch is reported either way";
  }
}

// Two behaviours on one object, one reading enters and the other stays as well: interest in a hook
// is held per behaviour, not per object. The crate rests on the floor from the start, so five
// steps give one enter and four stays.
TEST_F(PhysicsTest, StaysGoOnlyToBehavioursThatReadThem) {
  staticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
  kb::SceneObject* crate = object("crate", {0, 0.5f, 0});
  body(crate).setFreezeRotation(true);
  box(crate, {1, 1, 1});
  ContactLog& enterOnly = log(crate, "crate");
  StayLog& stay = crate->addComponent<StayLog>();
  step(5);
  EXPECT_EQ(count("crate.collide:floor"), 1) << "an enter-only reader hears the touch once";
  EXPECT_EQ(enterOnly.collisions.size(), 1u);
  EXPECT_EQ(stay.stays.size(), 4u) << "one stay at each later step";
  EXPECT_FALSE(enterOnly.hasHook(kb::Behaviour::kCollisionStay)) << "its empty hook ran once and cleared itself";
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirBodyAndFollowAnimatedBones) {
  kb::SceneObject* guard = object("guard", {0, 0, 0});
  // One second at speed 1 carries the body to x = 1. The hand is only 0.2 wide, so the ray at x =
  // 1 hits it only if the child has moved along to within 0.1.
  body(guard, 1, false).setVelocity({1, 0, 0});
  box(guard, {1, 1, 1});
  kb::SceneObject* hand = object("hand", {0, 2, 0}, guard);
  box(hand, {0.2f, 0.2f, 0.2f});
  step(50);  // one second
  auto h = kb::Physics::raycast({1, 2, -5}, {0, 0, 1}, 10);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->object, hand);
  // The hand swings up relative to the body (as an animation moves a bone).
  hand->transform().setLocalPosition({0, 3, 0});
  EXPECT_FALSE(kb::Physics::raycast({1, 2, -5}, {0, 0, 1}, 10));
  EXPECT_TRUE(kb::Physics::raycast({1, 3, -5}, {0, 0, 1}, 10));
}

TEST_F(PhysicsTest, BoundsFollowScaleRotationAndCentre) {
  kb::SceneObject* water = object("WaterTrigger", {0, -2, 0});
  water->transform().setLocalScale({2, 3, 2});
  kb::BoxCollider& b = box(water, {1, 1, 1}, true);
  // The centre is scaled too: 0.5 times 3 lifts the box 1.5 above the object, to y = -0.5. With a
  // half height of 1.5 it spans -2 to 1.
  b.setCenter({0, 0.5f, 0});
  EXPECT_NEAR(b.bounds().max().y, -2 + 3.0f, 1e-5f);
  EXPECT_NEAR(b.bounds().min().y, -2.0f, 1e-5f);
  water->transform().setRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
  // The half width is 1 in x and z. Turned by 45 degrees, the box around it reaches cos 45 + sin
  // 45, about 1.414.
  EXPECT_NEAR(b.bounds().extents.x, std::sqrt(2.0f), 1e-4f);
  kb::SceneObject* pole = object("pole", {0, 0, 0});
  auto& cap = pole->addComponent<kb::CapsuleCollider>();
  cap.setAxis(kb::CapsuleAxis::X);
  cap.setRadius(0.5f);
  // The height includes the round ends: 4 gives a half length of 2, not 2 plus the radius.
  cap.setHeight(4);
  EXPECT_NEAR(cap.bounds().extents.x, 2.0f, 1e-5f);
  EXPECT_NEAR(cap.bounds().extents.y, 0.5f, 1e-5f);
}

TEST_F(PhysicsTest, BoxSetColliderIsOneStaticColliderOfManyBoxes) {
  kb::SceneObject* level = object("level", {0, 0, 0});
  auto& set = level->addComponent<kb::BoxSetCollider>();
  set.addBox({0, -0.5f, 0}, {20, 1, 20});
  set.addBox({5, 1, 0}, {1, 2, 1}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
  auto down = kb::Physics::raycast({0, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->collider, &set);
  EXPECT_NEAR(down->distance, 5.0f, 1e-3f);
  auto side = kb::Physics::raycast({0, 1, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(side);
  // Turned by 45 degrees, the unit square points a corner at the ray. Half its diagonal is 0.707,
  // so the hit comes at about 4.293 instead of 4.5.
  EXPECT_NEAR(side->distance, 5.0f - std::sqrt(0.5f), 1e-3f) << "the rotated box shows its edge";
}

}  // namespace
}  // namespace kbtest

namespace kbtest {
namespace {

// A world torn down with colliders inside triggers calls no hook on the way out.
TEST(PhysicsTeardown, WorldDestructionCallsNoTriggerHooks) {
  // Declared outside the block so that it outlives the world: a hook called during teardown could
  // still write here and be counted.
  std::vector<std::string> lines;
  {
    auto w = std::make_unique<kb::World>();
    // The world owns its physics world, as the program's set-up does: nothing may outlive it.
    w->adopt(std::make_shared<kb::PhysicsWorld>(*w));
    kb::SceneObject* zone = w->spawn("zone");
    zone->addComponent<kb::BoxCollider>().setTrigger(true);
    auto& l = zone->addComponent<ContactLog>();
    l.lines = &lines;
    l.label = "zone";
    kb::SceneObject* ball = w->spawn("ball");
    ball->addComponent<kb::RigidBody>().setUseGravity(false);
    ball->addComponent<kb::SphereCollider>();
    // Zone and ball share the spawn point, so this frame logs the enter. The overlap is still open
    // when the world is reset, and an exit sent then would make a second line.
    w->frame(0.02f);
    ASSERT_EQ(lines.size(), 1u);
    w.reset();
  }
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace kbtest
