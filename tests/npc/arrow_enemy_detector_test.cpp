// The detector zone in a small simulated world: kinematic bodies tagged "Enemy" (and one that is
// not) are moved in and out of its trigger, step by step, and its own renderer's colour is read.
#include "npc/arrow_enemy_detector.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/core/data_error.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "npc/npc.h"

namespace {

// Set on the pad before the detector runs, so that a zone nobody has entered can be told from one
// that has turned green or red.
const glm::vec4 kOwnColour{0.5f, 0.5f, 0.5f, 0.45f};
// The zone is 4 wide and reaches 2 units from the origin, so a body at 10 is well clear of it.
const glm::vec3 kOutside{10.0f, 0.0f, 0.0f};

class ArrowEnemyDetectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kb::TypeRegistry& reg = kb::TypeRegistry::instance();
    // One type stands for the whole group: if it is registered, registerNpcTypes has run in this
    // process and is not called again.
    if (!reg.find("ArrowEnemyDetector")) registerNpcTypes(reg);
    kb::SceneObject* zone = w.createObject("GuardDetector");
    zone->addComponent<kb::BoxCollider>().setSize({4, 2, 4});
    zone->getComponent<kb::BoxCollider>()->setTrigger(true);
    pad = &zone->addComponent<kb::MeshRenderer>();
    pad->setColor(kOwnColour);
    detector = &zone->addComponent<ArrowEnemyDetector>();
    // Activation comes after the renderer is added, because a detector activated without one is a
    // data error.
    w.activate(*zone);
  }
  void TearDown() override { w.unloadScene(); }

  kb::RigidBody& body(const std::string& name, const std::string& tag) {
    kb::SceneObject* o = w.createObject(name);
    o->setTag(tag);
    o->transform().setPosition(kOutside);
    auto& b = o->addComponent<kb::RigidBody>();
    // A kinematic body is moved by setPosition alone; neither gravity nor contacts shift it
    // between steps.
    b.setKinematic(true);
    o->addComponent<kb::BoxCollider>().setSize({0.6f, 1.8f, 0.5f});
    w.activate(*o);
    return b;
  }
  // One frame of 0.02 s: exactly one physics step.
  void step() {
    w.frame(0.02f);
    // The tests count colours step by step. Two steps in one frame could hide the single red one
    // after a guard leaves.
    EXPECT_EQ(w.lastFixedSteps(), 1);
  }
  glm::vec4 colour() const { return pad->color(); }

  kb::World w;
  // Declared after the world it refers to, so it is destroyed before it.
  kb::PhysicsWorld physics{w};
  kb::MeshRenderer* pad = nullptr;
  ArrowEnemyDetector* detector = nullptr;
};

TEST_F(ArrowEnemyDetectorTest, GreenWhileAGuardIsInsideRedWhenOneLeavesOtherTagsIgnored) {
  kb::RigidBody& a = body("GuardA", "Enemy");
  kb::RigidBody& b = body("GuardB", "Enemy");
  kb::RigidBody& hero = body("Ninja", "Player");
  step();
  EXPECT_EQ(colour(), kOwnColour) << "the material's own colour until a guard comes";

  hero.setPosition({0, 0, 0});
  step();
  // The second step covers a hero who stays inside as well as one who has just entered.
  step();
  EXPECT_EQ(colour(), kOwnColour) << "the hero is no guard";

  a.setPosition({0.5f, 0, 0});
  step();
  EXPECT_EQ(colour(), detector->green);
  b.setPosition({-0.5f, 0, 0});
  step();
  EXPECT_EQ(colour(), detector->green);

  // One of two leaves: red for that step, green again at the next from the one still inside.
  a.setPosition(kOutside);
  step();
  // In this step one guard leaves while the other is still inside, and the leaving wins.
  EXPECT_EQ(colour(), detector->red);
  step();
  EXPECT_EQ(colour(), detector->green);

  hero.setPosition(kOutside);
  step();
  // The pad is green from the second guard here, so a leaving that ignored the tag would show as
  // red.
  EXPECT_EQ(colour(), detector->green) << "the hero leaving changes nothing";

  b.setPosition(kOutside);
  step();
  EXPECT_EQ(colour(), detector->red);
  step();
  step();
  EXPECT_EQ(colour(), detector->red) << "red stays once the zone is empty";
}

// The guard does not move: switching his object off has to be enough to report him as gone.
TEST_F(ArrowEnemyDetectorTest, AGuardDeactivatedInsideCountsAsLeaving) {
  kb::RigidBody& a = body("GuardA", "Enemy");
  a.setPosition({0, 0, 0});
  step();
  ASSERT_EQ(colour(), detector->green);
  a.object().setActive(false);
  step();
  EXPECT_EQ(colour(), detector->red);
}

TEST_F(ArrowEnemyDetectorTest, AZoneWithoutARendererIsADataError) {
  kb::SceneObject* bare = w.createObject("BareZone");
  bare->addComponent<kb::BoxCollider>().setTrigger(true);
  bare->addComponent<ArrowEnemyDetector>();
  try {
    // The error comes from activation, not from adding the component. Its message has to name both
    // the object, in quotes, and the component it lacks.
    w.activate(*bare);
    FAIL() << "activated without a renderer";
  } catch (const kb::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("\"BareZone\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("MeshRenderer"), std::string::npos) << e.what();
  }
}

}  // namespace
