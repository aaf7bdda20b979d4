// Casts against masks, triggers and distance limits; the layer switch; debug lines; registration.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_fixture.h"

namespace kbtest {
namespace {

// A row of targets along +z from the origin: a trigger at 2 (ignored by casts), a box on layer 0
// whose near face is at 4.5, and one on layer 3 whose near face is at 9.5.
class CastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    staticBox("trigger", {0, 0, 2}, {3, 3, 1}, 0, true);
    staticBox("near", {0, 0, 5}, {1, 1, 1}, 0);
    staticBox("far", {0, 0, 10}, {1, 1, 1}, 3);
  }
  // Turns a miss into "-", so that hits and misses compare as plain strings in the tables.
  static std::string nameOf(const std::optional<kb::RayHit>& h) { return h ? h->object->name() : "-"; }
};

// One row of a cast table, shared by the ray and sphere tests. A row expecting "-" leaves its
// distance unread.
struct CastCase {
  const char* what;
  int mask;
  float maxDistance;
  const char* hit;
  float distance;
};

TEST_F(CastTest, RaycastHonoursMaskTriggersAndTheDistanceLimit) {
  const CastCase cases[] = {
      {"all layers: the trigger is passed, the near box hit", -1, 100, "near", 4.5f},
      {"layer 3 only", kb::Physics::layerBit(3), 100, "far", 9.5f},
      {"layer 5: nothing", kb::Physics::layerBit(5), 100, "-", 0},
      {"surface exactly at the limit counts", -1, 4.5f, "near", 4.5f},
      {"just short of the surface", -1, 4.49f, "-", 0},
      {"layer 3 at its limit", kb::Physics::layerBit(3), 9.5f, "far", 9.5f},
  };
  for (const CastCase& c : cases) {
    // The direction has length 2 on purpose. Distances must still come out in world units: taken
    // as multiples of the direction, the near face would be at 2.25 rather than 4.5.
    auto h = kb::Physics::raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask);
    EXPECT_EQ(nameOf(h), c.hit) << c.what;
    if (h) {
      EXPECT_NEAR(h->distance, c.distance, 1e-3f) << c.what;
      // The ray starts at the origin and runs along z, so the hit point's z equals the distance.
      EXPECT_NEAR(h->point.z, c.distance, 1e-3f) << c.what;
      EXPECT_NEAR(h->normal.z, -1.0f, 1e-3f) << c.what;
      EXPECT_EQ(h->transform, &h->object->transform());
      EXPECT_EQ(h->rigidBody, nullptr);
    }
  }
}

// The reach is the distance between the two points, end included: 4.4 stops short of the face at
// 4.5, while an end exactly on the face hits.
TEST_F(CastTest, LinecastStopsAtItsEnd) {
  EXPECT_EQ(nameOf(kb::Physics::linecast({0, 0, 0}, {0, 0, 4.4f})), "-");
  EXPECT_EQ(nameOf(kb::Physics::linecast({0, 0, 0}, {0, 0, 4.5f})), "near");
  EXPECT_EQ(nameOf(kb::Physics::linecast({0, 0, 0}, {0, 0, 20}, kb::Physics::layerBit(3))), "far");
}

TEST_F(CastTest, AFilteredCastPassesThroughWhatItTurnsDown) {
  // Builds a filter that accepts every collider except those of the named object: true keeps a
  // collider, false lets the cast go on behind it.
  auto notNamed = [](const char* name) { return [name](const kb::Collider& c) { return c.object().name() != name; }; };
  auto h = kb::Physics::linecast({0, 0, 0}, {0, 0, 20}, kb::Physics::kAllLayers, notNamed("near"));
  EXPECT_EQ(nameOf(h), "far");
  if (h) {
    EXPECT_NEAR(h->distance, 9.5f, 1e-3f);
  }
  // Turning down something behind the first hit changes nothing: the nearest accepted collider
  // still wins.
  EXPECT_EQ(nameOf(kb::Physics::linecast({0, 0, 0}, {0, 0, 20}, kb::Physics::kAllLayers, notNamed("far"))), "near");
  EXPECT_EQ(nameOf(kb::Physics::linecast({0, 0, 0}, {0, 0, 20}, kb::Physics::kAllLayers,
                                         [](const kb::Collider&) { return false; })),
            "-");
  // The mask still applies first; an empty filter turns nothing down.
  EXPECT_EQ(nameOf(kb::Physics::linecast({0, 0, 0}, {0, 0, 20}, kb::Physics::layerBit(0), notNamed("near"))), "-");
  EXPECT_EQ(nameOf(kb::Physics::linecast({0, 0, 0}, {0, 0, 20}, kb::Physics::kAllLayers, {})), "near");
}

TEST_F(PhysicsTest, AFilteredCastPassesThroughOnePartOfACompoundBodyOnly) {
  kb::SceneObject* guard = object("guard", {0, 0, 5});
  body(guard, 1, false);
  box(guard, {1, 1, 1});
  // The shield spans z from 3.9 to 4.1, in front of the guard's own face at 4.5, and both belong
  // to one body. Turning down the shield must drop that collider alone; dropping the whole body
  // would lose the guard too.
  kb::SceneObject* shield = object("shield", {0, 0, 4}, guard);
  box(shield, {1, 1, 0.2f});
  auto h = kb::Physics::linecast({0, 0, 0}, {0, 0, 10}, kb::Physics::kAllLayers,
                                 [](const kb::Collider& c) { return c.object().name() != "shield"; });
  ASSERT_TRUE(h);
  EXPECT_EQ(h->object, guard);
  EXPECT_NEAR(h->distance, 4.5f, 1e-3f);
}

// The distance is how far the sphere's centre travels: a face at 4.5 less the radius 0.5 gives 4,
// and the layer 3 face at 9.5 gives 9.
TEST_F(CastTest, SphereCastTravelsUntilTheSurfaceTouchesTheSphere) {
  const CastCase cases[] = {
      {"radius 0.5 meets the near face after 4", -1, 100, "near", 4.0f},
      {"limit exactly at contact", -1, 4.0f, "near", 4.0f},
      {"limit short of contact", -1, 3.95f, "-", 0},
      {"layer 3", kb::Physics::layerBit(3), 100, "far", 9.0f},
  };
  for (const CastCase& c : cases) {
    auto h = kb::Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, c.maxDistance, c.mask);
    EXPECT_EQ(nameOf(h), c.hit) << c.what;
    if (h) {
      EXPECT_NEAR(h->distance, c.distance, 0.02f) << c.what;
      // The touching point lies one radius ahead of the centre, so the radius is added back to
      // reach the face.
      EXPECT_NEAR(h->point.z, c.distance + 0.5f, 0.02f) << c.what;
    }
  }
  // Starting inside the near box: it is not hit, the far one is.
  EXPECT_EQ(nameOf(kb::Physics::sphereCast({0, 0, 5}, 0.2f, {0, 0, 1}, 100)), "far");
}

TEST_F(CastTest, CapsuleCastSweepsItsWholeLength) {
  // A pole beside the path, 1.2 m to the right: a sphere misses it, a capsule lying across reaches it.
  staticBox("pole", {1.2f, 0, 3}, {0.2f, 4, 0.2f});
  // The sphere covers x up to 0.3 and the pole begins at 1.1. The limit of 4 also matters: the
  // sphere's front then ends at 4.3, short of the near box at 4.5, so a miss is a true miss.
  EXPECT_EQ(nameOf(kb::Physics::sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 4)), "-");
  auto h = kb::Physics::capsuleCast({-1.2f, 0, 0}, {1.2f, 0, 0}, 0.3f, {0, 0, 1}, 4);
  ASSERT_EQ(nameOf(h), "pole");
  // The pole's face is at 2.9 and the capsule's radius takes off 0.3, so contact comes after 2.6.
  // That is why the limit of 2.5 below misses.
  EXPECT_NEAR(h->distance, 3 - 0.1f - 0.3f, 0.03f);
  EXPECT_EQ(nameOf(kb::Physics::capsuleCast({-1.2f, 0, 0}, {1.2f, 0, 0}, 0.3f, {0, 0, 1}, 2.5f)), "-");
  // Along its own axis an upright capsule clears a ledge above its top end only when short enough.
  staticBox("ledge", {0, 3, 0}, {4, 0.2f, 4});
  auto up = kb::Physics::capsuleCast({0, 0, 0}, {0, 1, 0}, 0.25f, {0, 1, 0}, 5, kb::Physics::layerBit(0));
  ASSERT_EQ(nameOf(up), "ledge");
  // The ledge's underside is at 2.9. The capsule's top starts at 1.25, its upper end point plus
  // the radius, which leaves 1.65 to travel.
  EXPECT_NEAR(up->distance, 2.9f - 1.25f, 0.03f);
}

// The step first lets the physics world take in the old places. After that neither the move nor
// the deactivation is followed by another step, so the casts themselves must pick up the change:
// the near face goes from 4.5 to 6.5, then vanishes.
TEST_F(CastTest, QueriesSeeTransformsMovedSinceTheLastStep) {
  step();
  w.find("near")->transform().setPosition({0, 0, 7});
  auto h = kb::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_EQ(nameOf(h), "near");
  EXPECT_NEAR(h->distance, 6.5f, 1e-3f);
  w.find("near")->setActive(false);
  EXPECT_EQ(nameOf(kb::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100)), "far");
}

// A hit names the child's object beside the parent's body. This differs from a collision, whose
// object is the one that owns the body.
TEST_F(PhysicsTest, CastsNameTheChildColliderOfACompoundBodyAndItsOwnLayer) {
  kb::SceneObject* guard = object("guard", {0, 0, 5});
  kb::RigidBody& rb = body(guard, 1, false);
  box(guard, {1, 1, 1});
  kb::SceneObject* hand = object("hand", {0, 2, 5}, guard, 4);
  kb::BoxCollider& handBox = box(hand, {0.5f, 0.5f, 0.5f});
  auto h = kb::Physics::raycast({0, 2, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->collider, &handBox);
  EXPECT_EQ(h->rigidBody, &rb);
  EXPECT_EQ(h->object, hand);
  EXPECT_NEAR(h->distance, 4.75f, 1e-3f);
  // The hand's own layer decides; the guard's box on layer 0 does not lie on this ray.
  EXPECT_FALSE(kb::Physics::raycast({0, 2, 0}, {0, 0, 1}, 10, kb::Physics::layerBit(0)));
  EXPECT_TRUE(kb::Physics::raycast({0, 0, 0}, {0, 0, 1}, 10, kb::Physics::layerBit(0)));
}

// A zero direction or a negative length gives no hit instead of an error, while an infinite length
// is valid and must still find the box.
TEST_F(PhysicsTest, DegenerateCastsHitNothing) {
  staticBox("box", {0, 0, 5}, {1, 1, 1});
  EXPECT_FALSE(kb::Physics::raycast({0, 0, 0}, {0, 0, 0}, 10));
  EXPECT_FALSE(kb::Physics::raycast({0, 0, 0}, {0, 0, 1}, -1));
  EXPECT_FALSE(kb::Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 0}, 10));
  EXPECT_TRUE(kb::Physics::raycast({0, 0, 0}, {0, 0, 1}, INFINITY));
}

TEST_F(PhysicsTest, LayerSwitchLetsBodiesPassAndTakesEffectOnExistingContacts) {
  staticBox("floor", {0, -0.5f, 0}, {10, 1, 10}, 9);
  kb::SceneObject* a = object("a", {-2, 0.5f, 0}, nullptr, 8);
  body(a);
  box(a, {1, 1, 1});
  kb::SceneObject* b = object("b", {2, 0.5f, 0}, nullptr, 0);
  body(b);
  box(b, {1, 1, 1});
  // Lets both crates come to rest first, so that the switch has to end a contact that already
  // exists and not just prevent a new one.
  step(20);
  EXPECT_NEAR(a->transform().position().y, 0.5f, 0.03f);
  kb::Physics::ignoreLayerCollision(8, 9);
  // Asked with the layers the other way round: the switch holds for the pair, whatever the order.
  EXPECT_TRUE(kb::Physics::layerCollisionIgnored(9, 8));
  step(30);
  EXPECT_LT(a->transform().position().y, -0.5f) << "layer 8 falls through layer 9";
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f) << "layer 0 still stands";
  // Layers run from 0 to 31, so the first number past either end is refused.
  EXPECT_THROW(kb::Physics::ignoreLayerCollision(8, 32), std::out_of_range);
  EXPECT_THROW(kb::Physics::ignoreLayerCollision(-1, 2), std::out_of_range);
}

// The ball sits in the middle of the zone and has a body, so only the layer switch can keep the
// enter from being sent.
TEST_F(PhysicsTest, LayerSwitchSilencesTriggers) {
  kb::Physics::ignoreLayerCollision(2, 3);
  staticBox("zone", {0, 0, 0}, {4, 4, 4}, 3, true);
  log(w.find("zone"), "zone");
  kb::SceneObject* ball = object("ball", {0, 0, 0}, nullptr, 2);
  body(ball, 1, false);
  ball->addComponent<kb::SphereCollider>();
  step(3);
  EXPECT_TRUE(lines.empty());
}

// A world alone is not enough: with no physics world set up, a cast throws rather than passing for
// a miss.
TEST(PhysicsWithoutWorld, FacadeReportsTheMissingPhysicsWorld) {
  kb::World w;
  EXPECT_THROW(kb::Physics::raycast({0, 0, 0}, {0, 0, 1}, 1), std::logic_error);
}

struct LineCounter : kb::PhysicsDebugSink {
  int lines = 0;
  // The box starts inside out, so the first line drawn sets both corners. With no line drawn it
  // stays that way and the bounds checks fail.
  glm::vec3 lo{1e9f}, hi{-1e9f};
  void drawLine(const glm::vec3& a, const glm::vec3& b, const glm::vec3&) override {
    ++lines;
    lo = glm::min(lo, glm::min(a, b));
    hi = glm::max(hi, glm::max(a, b));
  }
};

TEST_F(PhysicsTest, DebugDrawOutlinesColliders) {
  staticBox("box", {1, 2, 3}, {2, 2, 2});
  LineCounter sink;
  physics.debugDraw(sink);
  // A box has 12 edges. More lines are accepted, so the drawing may add others within the bounds.
  EXPECT_GE(sink.lines, 12);
  EXPECT_NEAR(sink.lo.x, 0, 0.05f);
  EXPECT_NEAR(sink.hi.z, 4, 0.05f);
}

// Data files reach the components by these names, so renaming a field breaks the data even though
// the code still compiles. The list is a sample of the fields, not the complete set.
TEST(PhysicsTypes, EverySettingIsDeclaredForTheData) {
  kb::TypeRegistry r;
  kb::registerPhysicsTypes(r);
  const struct {
    const char* type;
    std::vector<const char*> fields;
  } expected[] = {
      {"RigidBody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotationX", "freezePositionY"}},
      {"BoxCollider", {"isTrigger", "center", "size"}},
      {"SphereCollider", {"isTrigger", "center", "radius"}},
      {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "axis"}},
      {"BoxSetCollider", {"boxCenters", "boxSizes", "boxRotations"}},
      {"ConeTwistJoint", {"connectedBody", "anchor", "axis", "swing1Limit", "swing2Limit", "twistLimit"}},
  };
  for (const auto& e : expected) {
    const kb::TypeInfo* t = r.find(e.type);
    ASSERT_NE(t, nullptr) << e.type;
    for (const char* f : e.fields) EXPECT_NE(t->field(f), nullptr) << e.type << "." << f;
  }
  // Setting a field through the declaration reaches the component.
  auto c = r.find("CapsuleCollider")->create();
  ASSERT_TRUE(r.find("CapsuleCollider")->field("height")->set(*c, kb::FieldValue(3.0f)));
  // The axis is set as a plain number, 2 for Z, so the order of the enum's values is part of the
  // data format.
  ASSERT_TRUE(r.find("CapsuleCollider")->field("axis")->set(*c, kb::FieldValue(2)));
  auto& cap = static_cast<kb::CapsuleCollider&>(*c);
  EXPECT_EQ(cap.height(), 3.0f);
  EXPECT_EQ(cap.axis(), kb::CapsuleAxis::Z);
}

}  // namespace
}  // namespace kbtest

namespace kbtest {
namespace {

// Bodies piled into one spot touch in pairs that grow with the square of their number: past the
// budget no pair is kept and the step ends with a data error, instead of gigabytes of contacts.
TEST_F(PhysicsTest, BodiesPiledIntoOneSpotAreADataErrorNotAnExhaustedMachine) {
  // Every crate overlaps every other: 400 times 399 over 2 is 79,800, well above the limit of
  // 50,000.
  for (int i = 0; i < 400; ++i) {  // 79,800 pairs
    kb::SceneObject* o = object("crate" + std::to_string(i), {0, 1, 0});
    box(o, {1, 1, 1});
    body(o);
  }
  // Stays empty if nothing is thrown, so a missing error fails the comparison as surely as a wrong
  // text.
  std::string error;
  try {
    w.frame(w.fixedDeltaTime());
  } catch (const kb::DataError& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "more than 50000 pairs of colliders overlap (400 colliders): bodies are placed inside one another");
}

TEST_F(PhysicsTest, AFewHundredBodiesSideBySideStayWithinTheBudget) {
  for (int i = 0; i < 400; ++i) {
    // A grid of 20 by 20 with 2 between centres, which leaves gaps of 1 between the unit boxes.
    // The whole-number division gives the row: crate 45 is in column 5, row 2, at x = 10 and z =
    // 4. Even with each crate on the floor, that makes only 400 pairs.
    kb::SceneObject* o = object("crate" + std::to_string(i), {static_cast<float>(i % 20) * 2.0f, 1, (i / 20) * 2.0f});
    box(o, {1, 1, 1});
    body(o);
  }
  staticBox("floor", {20, -0.5f, 20}, {60, 1, 60});
  EXPECT_NO_THROW(step(5));
}

}  // namespace
}  // namespace kbtest
