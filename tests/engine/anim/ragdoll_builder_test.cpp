/*
 * Builds characters from an inline rig and checks the physics parts on their bones: which bones
 * get a body, what each joint ties to, how wide its limits are and how the parts move. character()
 * activates an object with a Skeleton, and if the rig has the ragdoll flag the parts are there
 * afterwards. They start inert, kinematic and as triggers, and follow the bones. To drop them, the
 * last test poses a bone, calls fitJoints() so that the limits suit the pose, and then makes the
 * bodies dynamic and the colliders solid.
 */
#include "engine/anim/ragdoll_builder.h"

#include <string>

#include "anim_fixture.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics.h"

namespace kb::test {
namespace {

// Hips, a spine and a shoulder without mass, a chest, an arm and a shin: enough to show which
// bones get parts and which body each joint ties to.
const char* kRig = R"({"kind":"test","boneLayer":8,"ragdoll":RAGDOLL,"palette":[[1,1,1,1]],
  "bones":[
    {"name":"hips","position":[0,1,0],"shape":{"kind":"box","size":[0.3,0.2,0.2],"offset":[0,0.02,0]},"mass":10},
    {"name":"spine","parent":"hips","position":[0,0.1,0],"shape":{"kind":"capsule","size":[0.1,0.3,0]}},
    {"name":"chest","parent":"spine","position":[0,0.2,0],"shape":{"kind":"sphere","size":[0.15,0,0],"offset":[0,0.1,0]},
     "limits":{"min":[-30,-40,-30],"max":[50,40,30]},"mass":12},
    {"name":"shoulder","parent":"chest","position":[-0.1,0.2,0],"shape":{"kind":"sphere","size":[0.05,0,0]}},
    {"name":"arm","parent":"shoulder","position":[-0.1,0,0],"shape":{"kind":"capsule","size":[0.05,0.3,0],"offset":[0,-0.14,0]},
     "limits":{"min":[-180,-90,-180],"max":[70,90,40]},"mass":3},
    {"name":"shin","parent":"hips","position":[0.1,-0.5,0],"shape":{"kind":"capsule","size":[0.06,0.44,0],"offset":[0,-0.2,0]},
     "limits":{"min":[-5,-10,-10],"max":[155,10,10]},"mass":4}]})";

class RagdollBuilderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerAnimTypes(TypeRegistry::instance());
    registerPhysicsTypes(TypeRegistry::instance());
  }
  RagdollBuilderTest() : physics(w) { installAnimation(w); }

  SceneObject& character(bool ragdoll, const glm::vec3& at = glm::vec3(0.0f)) {
    // The rig text has a bare placeholder where the flag belongs and is not valid JSON until it is
    // replaced, so this comes before the parse. The serial gives each rig a name of its own.
    std::string json = kRig;
    json.replace(json.find("RAGDOLL"), 7, ragdoll ? "true" : "false");
    auto rig = Rig::parse(json, "test.json");
    rig->setName("test" + std::to_string(++serial));
    const Rig* r = static_cast<const Rig*>(w.assets().add(Rig::kAssetKind, std::move(rig)));
    SceneObject* o = w.createObject("Body");
    o->transform().setPosition(at);
    o->addComponent<Skeleton>().rig = r;
    w.activate(*o);
    return *o;
  }
  // The name must exist in the rig, because the result of findDeep is used without a check.
  static SceneObject& bone(SceneObject& o, const char* name) { return o.transform().findDeep(name)->object(); }

  // Has to stay above physics: members are constructed in this order and destroyed in reverse, and
  // physics is built on this world.
  World w;
  PhysicsWorld physics;
  int serial = 0;
};

TEST_F(RagdollBuilderTest, BonesWithMassGetInertPartsJointedToTheNearestBodyAbove) {
  SceneObject& o = character(true);
  // Both bones have a shape but no mass, and it is the mass that earns a bone its parts.
  for (const char* bare : {"spine", "shoulder"}) {
    EXPECT_EQ(bone(o, bare).getComponent<RigidBody>(), nullptr) << bare;
    EXPECT_EQ(bone(o, bare).getComponent<Collider>(), nullptr) << bare;
  }
  for (const char* part : {"hips", "chest", "arm", "shin"}) {
    SceneObject& b = bone(o, part);
    auto* body = b.getComponent<RigidBody>();
    ASSERT_NE(body, nullptr) << part;
    EXPECT_FLOAT_EQ(body->mass(), b.getComponent<Bone>()->mass) << part;
    EXPECT_TRUE(body->isKinematic()) << part;
    ASSERT_NE(b.getComponent<Collider>(), nullptr) << part;
    EXPECT_TRUE(b.getComponent<Collider>()->isTrigger()) << part;
    EXPECT_EQ(b.layer(), 8) << part;
  }
  // The shapes become the colliders, in the bone's own space.
  auto* hipsBox = bone(o, "hips").getComponent<BoxCollider>();
  ASSERT_NE(hipsBox, nullptr);
  EXPECT_EQ(hipsBox->size(), glm::vec3(0.3f, 0.2f, 0.2f));
  EXPECT_EQ(hipsBox->center(), glm::vec3(0, 0.02f, 0));
  auto* chestSphere = bone(o, "chest").getComponent<SphereCollider>();
  ASSERT_NE(chestSphere, nullptr);
  EXPECT_FLOAT_EQ(chestSphere->radius(), 0.15f);
  auto* arm = bone(o, "arm").getComponent<CapsuleCollider>();
  ASSERT_NE(arm, nullptr);
  EXPECT_FLOAT_EQ(arm->radius(), 0.05f);
  EXPECT_FLOAT_EQ(arm->height(), 0.3f);
  EXPECT_EQ(arm->center(), glm::vec3(0, -0.14f, 0));

  // Joints skip the bones without a body; the root has none.
  EXPECT_EQ(bone(o, "hips").getComponent<ConeTwistJoint>(), nullptr);
  // The parents of chest and arm are spine and shoulder, which have no body, so their joints go on
  // up to hips and chest. The shin sits directly under the hips. An anchor of zero puts the pivot
  // at the bone's own origin.
  const std::pair<const char*, const char*> ties[] = {{"chest", "hips"}, {"arm", "chest"}, {"shin", "hips"}};
  for (const auto& [child, parent] : ties) {
    auto* joint = bone(o, child).getComponent<ConeTwistJoint>();
    ASSERT_NE(joint, nullptr) << child;
    EXPECT_EQ(joint->connectedBody, bone(o, parent).getComponent<RigidBody>()) << child;
    EXPECT_EQ(joint->anchor, glm::vec3(0.0f)) << child;
  }
  // A rebuild adds nothing.
  EXPECT_EQ(RagdollBuilder::build(*o.getComponent<Skeleton>()), 0);
}

TEST_F(RagdollBuilderTest, ARigWithoutTheRagdollFlagKeepsBareBones) {
  SceneObject& o = character(false);
  for (const char* name : {"hips", "chest", "arm", "shin"}) {
    EXPECT_EQ(bone(o, name).getComponent<RigidBody>(), nullptr) << name;
    EXPECT_EQ(bone(o, name).getComponent<Collider>(), nullptr) << name;
  }
}

TEST_F(RagdollBuilderTest, JointsAreSizedToTheRoomLeftFromThePoseTheyFormIn) {
  Bone knee;
  // Degrees about x, y and z. In the cases below x limits swing1, y limits twist and z limits
  // swing2.
  knee.limitMin = {-5, -10, -10};
  knee.limitMax = {155, 10, 10};
  Bone shoulder;
  shoulder.limitMin = {-180, -90, -180};
  shoulder.limitMax = {70, 90, 40};
  struct Case {
    const char* what;
    const Bone* bone;
    glm::vec3 pose;  // Euler degrees from rest
    RagdollJointLimits want;
  };
  const float lo = RagdollBuilder::kMinLimit, hi = RagdollBuilder::kMaxLimit;
  // Each expected limit is the smaller distance from the pose to the two ends of its range, held
  // between lo and hi. The knee at 60 in a range of -5 to 155 has 65 one way and 95 the other, so
  // it gets 65. At -20 it is already past the end, no room is left and lo applies. The overhead
  // arm at z -30 has 150 and 70, so it gets 70.
  const Case cases[] = {
      {"straight knee: it may only just bend back", &knee, {0, 0, 0}, {.swing1 = lo, .swing2 = 10, .twist = 10}},
      {"bent knee: room both ways", &knee, {60, 0, 0}, {.swing1 = 65, .swing2 = 10, .twist = 10}},
      {"knee over-straightened: the least", &knee, {-20, 0, 0}, {.swing1 = lo, .swing2 = 10, .twist = 10}},
      {"knee twisted to its end", &knee, {60, 10, 0}, {.swing1 = 65, .swing2 = 10, .twist = lo}},
      {"arm at rest: the wide range is capped", &shoulder, {0, 0, 0}, {.swing1 = 70, .swing2 = 40, .twist = hi}},
      {"arm raised overhead", &shoulder, {-120, 0, -30}, {.swing1 = 60, .swing2 = 70, .twist = hi}},
      {"arm raised sideways", &shoulder, {0, 0, -150}, {.swing1 = 70, .swing2 = 30, .twist = hi}},
  };
  for (const Case& c : cases) {
    const RagdollJointLimits got = RagdollBuilder::fitLimits(*c.bone, anim::eulerDegrees(c.pose));
    EXPECT_NEAR(got.swing1, c.want.swing1, 0.05f) << c.what;
    EXPECT_NEAR(got.twist, c.want.twist, 0.05f) << c.what;
    EXPECT_NEAR(got.swing2, c.want.swing2, 0.05f) << c.what;
  }
  // The rest rotation is the zero of the range.
  Bone turned;
  turned.limitMin = knee.limitMin;
  turned.limitMax = knee.limitMax;
  turned.restRotation = anim::eulerDegrees({30, 0, 0});
  // A pose of 90 less the rest of 30 is 60 degrees into the range, the same as the bent knee
  // above.
  EXPECT_NEAR(RagdollBuilder::fitLimits(turned, anim::eulerDegrees({90, 0, 0})).swing1, 65.0f, 0.05f);

  // fitJoints reads the pose the bones are in.
  SceneObject& o = character(true);
  bone(o, "shin").transform().setLocalRotation(anim::eulerDegrees({60, 0, 0}));
  RagdollBuilder::fitJoints(*o.getComponent<Skeleton>());
  EXPECT_NEAR(bone(o, "shin").getComponent<ConeTwistJoint>()->swing1Limit, 65.0f, 0.05f);
}

// Counts the bone colliders that enter its trigger.
class Probe : public Behaviour {
 public:
  std::vector<std::string> entered;
  void onTriggerEnter(Collider& other) override { entered.push_back(other.object().name()); }
};

TEST_F(RagdollBuilderTest, InertPartsFollowTheAnimatedBones) {
  SceneObject& o = character(true);
  // A trigger where the arm reaches only when raised sideways (the arm hangs from x -0.2).
  SceneObject* box = w.createObject("Probe");
  // The box spans x from -0.55 to -0.35. The hanging arm, 0.05 thick around x -0.2, ends at -0.25,
  // while the raised one reaches to about -0.49 and overlaps the box.
  box->transform().setPosition({-0.45f, 1.5f, 0});
  box->addComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
  box->getComponent<BoxCollider>()->setTrigger(true);
  Probe& probe = box->addComponent<Probe>();
  w.activate(*box);
  w.frame(0.02f);
  EXPECT_TRUE(probe.entered.empty());
  bone(o, "arm").transform().setLocalRotation(anim::eulerDegrees({0, 0, -90}));  // raised to the side
  w.frame(0.02f);
  ASSERT_EQ(probe.entered.size(), 1u);
  EXPECT_EQ(probe.entered[0], "arm");
  // Moving the character moves every part with it.
  probe.entered.clear();
  // The character goes first and the box follows a frame later, so the box can only meet the arm
  // if the parts have already moved to z 5 with the root.
  o.transform().setPosition({0, 0, 5});
  w.frame(0.02f);
  box->transform().setPosition({-0.45f, 1.5f, 5});
  w.frame(0.02f);
  EXPECT_EQ(probe.entered, std::vector<std::string>{"arm"});
}

TEST_F(RagdollBuilderTest, ReleasedPartsFallAndComeToRestInOnePiece) {
  SceneObject* floor = w.createObject("Floor");
  floor->transform().setPosition({0, -0.5f, 0});
  floor->addComponent<BoxCollider>().setSize({20, 1, 20});
  w.activate(*floor);
  SceneObject& o = character(true, {0, 0.5f, 0});
  Skeleton& s = *o.getComponent<Skeleton>();
  // Bending comes before fitting: at 40 degrees the knee has 45 back to its end at -5, while
  // limits fitted to the straight leg would be close to the least allowed.
  s.bone("shin")->setLocalRotation(anim::eulerDegrees({40, 0, 0}));
  RagdollBuilder::fitJoints(s);
  for (const char* name : {"hips", "chest", "arm", "shin"}) {
    bone(o, name).getComponent<RigidBody>()->setKinematic(false);
    // Triggers report contacts but do not push back, so without this the parts would fall through
    // the floor.
    bone(o, name).getComponent<Collider>()->setTrigger(false);
  }
  // Layer 8 is the one the rig gives its bones. Parts that sit close together at a joint would
  // otherwise collide and push each other apart.
  physics.ignoreLayerCollision(8, 8);
  // 150 steps of 0.02 are 3 s, time enough to fall and settle.
  for (int i = 0; i < 150; ++i) w.frame(0.02f);
  for (const char* name : {"hips", "chest", "arm", "shin"}) {
    SceneObject& b = bone(o, name);
    EXPECT_LT(glm::length(b.getComponent<RigidBody>()->velocity()), 0.1f) << name;
    EXPECT_LT(b.transform().position().y, 0.5f) << name << " still up";
    EXPECT_GT(b.transform().position().y, -0.05f) << name << " through the floor";
    if (b.getComponent<ConeTwistJoint>()) {
      // The local position is measured from the parent bone, so its drift from rest shows how far
      // a joint has come apart. The hips have no joint and are free to move, so they are left out.
      EXPECT_LT(glm::distance(b.transform().localPosition(), b.getComponent<Bone>()->restPosition), 0.03f) << name;
    }
  }
}

}  // namespace
}  // namespace kb::test
