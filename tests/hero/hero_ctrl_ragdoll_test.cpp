// The hero's ragdoll operations and his inverse-kinematics pass, on the real hero rig: feet on a
// step, the layer-1 weight fade, the combat look-at, the start and end of the ragdoll and the turn
// towards the lying body.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/anim/anim.h"
#include "engine/anim/ragdoll_builder.h"
#include "engine/anim/rotation.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "hero/hero_ctrl.h"
#include "state/game_constants.h"

namespace {

using BS = HeroCtrl::BaseState;

// Layer 0 with the states the steps test (no clips: the rig's rest pose), then the two IK layers.
const char* kController = R"({
  "parameters": [{"name":"AxisX","type":"float"},{"name":"AxisY","type":"float"},{"name":"MouseX","type":"float"},
                 {"name":"Grounded","type":"bool"},{"name":"CanLand","type":"bool"},{"name":"StandUp","type":"bool"},
                 {"name":"WallLow","type":"bool"},{"name":"WallHigh","type":"bool"},{"name":"Balancing","type":"bool"},
                 {"name":"Evade_F","type":"bool"},{"name":"Evade_B","type":"bool"},{"name":"Evade_L","type":"bool"},
                 {"name":"Evade_R","type":"bool"},{"name":"RandomM","type":"int"}],
  "layers": [
    {"name":"Base","default":"Locomotion.MoveTree","states":[
       {"group":"Locomotion","states":[{"name":"MoveTree","tags":["MoveTree"]}]},
       {"group":"Evade","states":[{"name":"Forward","tags":["Evade","Evade_F"]}]},
       {"group":"Air","states":[{"name":"Fall","tags":["Fall"]}]}]},
    {"name":"FeetIK","weight":1,"ik":true,"states":[{"name":"Empty"}]},
    {"name":"LookAt","weight":1,"ik":true,"states":[{"name":"Empty"}]}]})";

class HeroBody : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;

  HeroBody() {
    GameConstants::resetToInitialValues();
    physics = std::make_unique<kb::PhysicsWorld>(world);
    kb::installAnimation(world);
    input.install(world);
    rig = kb::Rig::loadFile(std::string(KB_SOURCE_DIR) + "/data/anim/rigs/hero.json");
    controller = kb::AnimatorController::parse(kController, "body.json", world.assets());
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    camObj = world.createObject("Camera");
    world.activate(*camObj);
  }

  void box(const char* name, const glm::vec3& centre, const glm::vec3& size) {
    kb::SceneObject* o = world.createObject(name);
    o->transform().setPosition(centre);
    o->addComponent<kb::BoxCollider>().setSize(size);
    world.activate(*o);
  }
  // A block whose top is `height` above the floor, west of x = 0.15: a hero on it at x = 0 facing
  // +z stands with his left foot over it and his right foot (0.22 to his right) over the floor.
  void step(float height) {
    box("Step", {-1.35f, height / 2.0f, 0}, {3, height, 4});
    stepHeight = height;
  }

  // The hero at `at` facing +z, set up and held still (a kinematic body: nothing moves him).
  void makeHero(const glm::vec3& at = glm::vec3(0.0f)) {
    heroObj = world.createObject("Ninja");
    heroObj->transform().setPosition(at);
    heroObj->addComponent<kb::Skeleton>().rig = rig.get();
    anim = &heroObj->addComponent<kb::Animator>();
    anim->setController(controller.get());
    rb = &heroObj->addComponent<kb::RigidBody>();
    auto& capsule = heroObj->addComponent<kb::CapsuleCollider>();
    capsule.setCenter({0, 0.9f, 0});
    capsule.setRadius(0.35f);
    capsule.setHeight(1.8f);
    ctrl = &heroObj->addComponent<HeroCtrl>();
    ctrl->groundLayers = ~kb::Physics::layerBit(8);
    ctrl->cam = camObj;
    world.activate(*heroObj);
    world.frame(kDt);
    rb->setKinematic(true);
    world.frame(kDt);
  }
  void makeHeroOnTheStep() { makeHero({0, stepHeight, 0}); }
  kb::Transform& bone(const char* name) { return *heroObj->transform().findDeep(name); }
  // The hips' height above the hero's feet.
  float hipsY() { return bone("hips").position().y - heroObj->transform().position().y; }
  // The layer-1 weight after one frame that starts at `w`.
  float weightAfterOneFrame(float w) {
    anim->setLayerWeight(1, w);
    world.frame(kDt);
    return anim->layerWeight(1);
  }

  std::unique_ptr<kb::Rig> rig;  // outlive the world's components
  std::unique_ptr<kb::AnimatorController> controller;
  kb::World world;
  std::unique_ptr<kb::PhysicsWorld> physics;
  kb::Input input;
  kb::SceneObject* camObj = nullptr;
  float stepHeight = 0.0f;
  kb::SceneObject* heroObj = nullptr;
  kb::Animator* anim = nullptr;
  kb::RigidBody* rb = nullptr;
  HeroCtrl* ctrl = nullptr;
};

// --- foot placement ------------------------------------------------------------------------------

TEST_F(HeroBody, OnAStepOfHalfAMetreTheBodyDropsByItAndEachFootStandsJustAboveItsGround) {
  step(0.5f);
  makeHeroOnTheStep();
  ASSERT_TRUE(ctrl->grounded);
  ASSERT_FLOAT_EQ(anim->layerWeight(1), 1.0f);
  world.frame(kDt);
  EXPECT_NEAR(hipsY(), 0.95f - 0.5f, 1e-3f);
  // The feet goals are the ray hits, 0.09 up: the step top on the left, the floor on the right.
  const glm::vec3 side = heroObj->transform().right() / 4.5f, at = heroObj->transform().position();
  const glm::vec3 left(at.x - side.x, 0.5f + 0.09f, at.z - side.z), right(at.x + side.x, 0.09f, at.z + side.z);
  EXPECT_NEAR(glm::distance(bone("foot_L").position(), left), 0.0f, 0.01f);
  EXPECT_NEAR(glm::distance(bone("foot_R").position(), right), 0.0f, 0.01f);
}

// Steps below a quarter metre count as level ground: body and feet stay as the pose has them.
class HeroOnAStep : public HeroBody, public ::testing::WithParamInterface<float> {};

TEST_P(HeroOnAStep, TheBodyDropsOnlyForAStepOfAQuarterMetreOrMore) {
  const float height = GetParam();
  step(height);
  makeHeroOnTheStep();
  world.frame(kDt);
  if (height < 0.25f) {
    EXPECT_NEAR(hipsY(), 0.95f, 1e-3f);
    EXPECT_NEAR(bone("foot_R").localPosition().y, -0.42f, 1e-4f) << "the right foot is where the pose puts it";
  } else {
    EXPECT_NEAR(hipsY(), 0.95f - height, 1e-3f);
    EXPECT_NEAR(bone("foot_R").position().y, 0.09f, 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, HeroOnAStep, ::testing::Values(0.0f, 0.2f, 0.24f, 0.26f, 0.4f));

TEST_F(HeroBody, TheFeetLayerFadesInWhileStillAndOutWhileMoving) {
  makeHero();
  struct Case {
    const char* what;
    float stick, from, to;
  };
  const Case cases[] = {
      {"still: up by the frame time and 0.1", 0.0f, 0.0f, 0.12f},
      {"still: held at 1", 0.0f, 0.95f, 1.0f},
      {"moving: down by the frame time and 0.2", 1.0f, 1.0f, 0.78f},
      {"moving: held at 0", 1.0f, 0.1f, 0.0f},
      {"moving from 0: stays", 1.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    input.setVirtualAxis("Vertical", c.stick);
    world.frame(kDt);  // the step reads the stick
    EXPECT_NEAR(weightAfterOneFrame(c.from), c.to, 1e-4f) << c.what;
  }
}

TEST_F(HeroBody, TheFeetPassUsesTheWeightItFoundBeforeRaisingIt) {
  step(0.5f);
  makeHeroOnTheStep();
  EXPECT_NEAR(weightAfterOneFrame(0.05f), 0.17f, 1e-4f);
  EXPECT_NEAR(hipsY(), 0.95f, 1e-3f) << "0.05 is below the 0.1 that moves anything";
  world.frame(kDt);
  EXPECT_NEAR(hipsY(), 0.95f - 0.5f * 0.17f, 1e-3f) << "the next pass drops the body by d x 0.17";
}

TEST_F(HeroBody, FootPlacementOffForcesTheWeightToZeroAndOnlyAStandingGroundedHeroUsesIt) {
  step(0.5f);
  makeHeroOnTheStep();
  ctrl->useIdleFeetPlacement = false;
  EXPECT_FLOAT_EQ(weightAfterOneFrame(0.7f), 0.0f);
  EXPECT_NEAR(hipsY(), 0.95f, 1e-3f);
  ctrl->useIdleFeetPlacement = true;

  ASSERT_TRUE(anim->play("Evade.Forward"));
  world.frame(kDt);
  EXPECT_FLOAT_EQ(weightAfterOneFrame(0.5f), 0.5f) << "not a MoveTree state";
  EXPECT_NEAR(hipsY(), 0.95f, 1e-3f);

  ASSERT_TRUE(anim->play("Locomotion.MoveTree"));
  heroObj->transform().setPosition({0, 5, 0});
  world.frame(kDt);
  ASSERT_FALSE(ctrl->grounded);
  EXPECT_FLOAT_EQ(weightAfterOneFrame(0.5f), 0.5f) << "in the air";
}

// --- combat look-at --------------------------------------------------------------------------------

TEST_F(HeroBody, InCombatTheChestAndHeadTurnTowardsTheCameraAimExceptInAForwardEvade) {
  makeHero();
  // The camera looks west (-x) from beside the hero: 90 degrees to his left.
  camObj->transform().setPosition({0, 1.6f, 0.5f});
  camObj->transform().setRotation(kb::anim::yawDegrees(-90.0f));
  GameConstants::currentGameState = GameState::LevelPaused;  // no step overwrites the sampled state
  auto facingX = [&](const char* b) { return (bone(b).rotation() * glm::vec3(0, 0, 1)).x; };
  struct Case {
    const char* what;
    BS mode;
    const char* state;
    float chest, head;  // x of their facing after the pass
  };
  const Case cases[] = {
      {"combat: chest half way (body 0.5), head 0.7 of the rest", BS::Combat, "Locomotion.MoveTree",
       -std::sin(glm::radians(45.0f)), -std::sin(glm::radians(45.0f + 0.7f * 45.0f))},
      {"ground mode: no look-at", BS::Base, "Locomotion.MoveTree", 0.0f, 0.0f},
      {"combat, forward evade: no look-at", BS::Combat, "Evade.Forward", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(anim->play(c.state));
    world.frame(kDt);
    ctrl->st = anim->currentState(0);
    ctrl->baseState = c.mode;
    world.frame(kDt);
    EXPECT_NEAR(facingX("chest"), c.chest, 0.03f) << c.what;
    EXPECT_NEAR(facingX("head"), c.head, 0.03f) << c.what;
  }
}

// --- the ragdoll --------------------------------------------------------------------------------------

TEST_F(HeroBody, StartingTheRagdollReleasesTheBonesWithTheLaunchAndEndingItTakesThemBack) {
  makeHero({0, 3, 0});
  rb->setKinematic(false);
  rb->setVelocity({0, -4, 0});
  ctrl->h = 1.0f;  // stick to the right: 2 m/s along the hero's right
  ctrl->v = 0.0f;
  ctrl->StartRagdoll();
  EXPECT_EQ(ctrl->baseState, BS::PhysX);
  EXPECT_FALSE(ctrl->startRagdoll);
  EXPECT_FALSE(anim->enabled());
  EXPECT_EQ(anim->cullingMode(), kb::AnimatorCullingMode::AlwaysAnimate);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_TRUE(ctrl->col->isTrigger()) << "the capsule must not push the bones it surrounds";
  EXPECT_TRUE(kb::Physics::layerCollisionIgnored(8, 8));
  const glm::vec3 launch = glm::vec3(0, -4, 0) + heroObj->transform().right() * 2.0f - glm::vec3(0, 3, 0);
  int released = 0;
  for (kb::Transform* t : ctrl->bones) {
    auto* body = t->object().getComponent<kb::RigidBody>();
    if (!body || body == rb) continue;
    ++released;
    EXPECT_FALSE(body->isKinematic()) << t->object().name();
    EXPECT_FALSE(t->object().getComponent<kb::Collider>()->isTrigger()) << t->object().name();
    EXPECT_FLOAT_EQ(body->drag(), 0.0f);
    EXPECT_NEAR(glm::distance(body->velocity(), launch), 0.0f, 1e-4f) << t->object().name();
  }
  EXPECT_EQ(released, 11);
  // The knees form their joints bent as the pose has them: straight legs leave them the least.
  EXPECT_FLOAT_EQ(bone("lowerLeg_L").object().getComponent<kb::ConeTwistJoint>()->swing1Limit,
                  kb::RagdollBuilder::kMinLimit);

  ctrl->EndRagdoll(0);
  EXPECT_EQ(ctrl->baseState, BS::Base);
  EXPECT_TRUE(anim->enabled());
  EXPECT_EQ(anim->cullingMode(), kb::AnimatorCullingMode::CullUpdateTransforms);
  EXPECT_TRUE(anim->getBool("StandUp"));
  EXPECT_EQ(anim->getInteger("RandomM"), 0);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FALSE(ctrl->col->isTrigger());
  for (kb::Transform* t : ctrl->bones) {
    auto* body = t->object().getComponent<kb::RigidBody>();
    if (!body || body == rb) continue;
    EXPECT_TRUE(body->isKinematic()) << t->object().name();
    EXPECT_TRUE(t->object().getComponent<kb::Collider>()->isTrigger()) << t->object().name();
  }
}

TEST_F(HeroBody, AtRestTheGetUpFollowsTheAngleOfTheRootBoneAcrossForty) {
  makeHero({0, 3, 0});
  struct Case {
    float below;  // degrees the root's forward axis points below the horizontal
    int variant;
  };
  // angle = 45 - below / 2: under 40 (pointing more than 10 degrees down) is the first variant.
  for (const Case c : {Case{0, 0}, Case{8, 0}, Case{12, 1}, Case{90, 1}, Case{-60, 0}}) {
    ctrl->StartRagdoll();
    ctrl->rootBone->setRotation(kb::anim::eulerDegrees({c.below, 0, 0}));
    ctrl->rootBone->object().getComponent<kb::RigidBody>()->setVelocity(glm::vec3(0.0f));
    ctrl->grounded = true;
    ctrl->_PhysX();
    EXPECT_EQ(ctrl->baseState, BS::Base) << c.below;
    EXPECT_EQ(anim->getInteger("RandomM"), c.variant) << c.below;
  }
}

TEST_F(HeroBody, InTheAirTheRagdollEndsOnlyOnRequestOrClimb) {
  makeHero({0, 3, 0});
  ctrl->StartRagdoll();
  ctrl->grounded = false;
  ctrl->rootBone->object().getComponent<kb::RigidBody>()->setVelocity(glm::vec3(0.0f));
  ctrl->doClimb = false;
  ctrl->_PhysX();
  EXPECT_EQ(ctrl->baseState, BS::PhysX) << "at rest but not grounded";
  ctrl->endRagdoll = true;
  ctrl->_PhysX();
  EXPECT_EQ(ctrl->baseState, BS::Base);
  EXPECT_FALSE(ctrl->endRagdoll);
  EXPECT_EQ(anim->getInteger("RandomM"), 1);
  ctrl->StartRagdoll();
  ctrl->doClimb = true;
  ctrl->_PhysX();
  EXPECT_EQ(ctrl->baseState, BS::Base);
}

TEST_F(HeroBody, TheHeroTurnsAboutTheVerticalSoThatTheLyingBodyHasItsHeadToHisRight) {
  makeHero();
  struct Case {
    const char* what;
    glm::vec3 rootEuler;
    float f;
    glm::vec3 facing;
    bool headRight;
  };
  const Case cases[] = {
      // Face down, head north: the root's right axis points east.
      {"face down, f -2: west, head to his right", {90, 0, 0}, -2.0f, {-1, 0, 0}, true},
      {"face down, f 2: east", {90, 0, 0}, 2.0f, {1, 0, 0}, false},
      // On the back, head south: the right axis points east.
      {"on the back, f 2: east, head to his right", {-90, 0, 0}, 2.0f, {1, 0, 0}, true},
      // On the left side, head west: the right axis points up and gives no direction.
      {"on the side: south, head to his right", {0, 0, 90}, 2.0f, {0, 0, -1}, true},
  };
  for (const Case& c : cases) {
    heroObj->transform().setRotation(kb::anim::yawDegrees(30.0f));
    ctrl->rootBone->setRotation(kb::anim::eulerDegrees(c.rootEuler));
    const glm::vec3 head = ctrl->rootBone->up();  // turning the hero turns his bones with him
    ctrl->MainRotationRagDoll(c.f);
    const kb::Transform& t = heroObj->transform();
    EXPECT_NEAR(glm::distance(t.forward(), c.facing), 0.0f, 1e-3f) << c.what;
    if (c.headRight) {
      EXPECT_GT(glm::dot(t.right(), glm::vec3(head.x, 0, head.z)), 0.99f) << c.what;
    }
  }
}

}  // namespace
