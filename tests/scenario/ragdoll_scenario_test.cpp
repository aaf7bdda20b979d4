// The ragdoll in the arena: a run off the tower turns into a ragdoll, the body comes to rest and
// the hero gets up; "Climb" ends it in the air; the bones leave with the runner's velocity.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/bone.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "hero/hero_ctrl.h"
#include "support/arena_play.h"

namespace {

using BS = HeroCtrl::BaseState;

class RagdollScenario : public kbtest::ArenaPlay {
 protected:
  // The bone bodies below the hero (his own body excluded).
  std::vector<kb::RigidBody*> boneBodies() const {
    std::vector<kb::RigidBody*> out;
    for (kb::Transform* t : hero->bones)
      if (t != hero->hero)
        if (auto* b = t->object().getComponent<kb::RigidBody>()) out.push_back(b);
    return out;
  }
  static kb::Collider* colliderOf(kb::RigidBody* b) { return b->object().getComponent<kb::Collider>(); }

  // On the tower top, 1.75 m from its south edge, facing it; then runs off until the ragdoll starts.
  // Returns the hero's body velocity in the last physics step before the start.
  glm::vec3 runOffTheTower() {
    place({30, 18, 10}, 180.0f);
    run(0.3f);
    stick(0, 1);
    glm::vec3 before(0.0f);
    const bool started = runUntil(
        [&] {
          if (hero->baseState == BS::PhysX) return true;
          before = hero->rb->velocity();
          return false;
        },
        5.0f);
    EXPECT_TRUE(started) << "no ragdoll after running off the tower; at " << heroPosition().y;
    return before;
  }
  void expectInert() {
    for (kb::RigidBody* b : boneBodies()) {
      EXPECT_TRUE(b->isKinematic()) << b->object().name();
      EXPECT_TRUE(colliderOf(b)->isTrigger()) << b->object().name();
    }
    EXPECT_TRUE(hero->a->enabled());
    EXPECT_FALSE(hero->rb->isKinematic());
    EXPECT_FALSE(hero->col->isTrigger());
  }
};

TEST_F(RagdollScenario, AFallFromTheTowerTurnsIntoARagdollThatComesToRestAndGetsUp) {
  runOffTheTower();
  stick(0, 0);
  ASSERT_EQ(boneBodies().size(), 11u);
  for (kb::RigidBody* b : boneBodies()) {
    EXPECT_FALSE(b->isKinematic()) << b->object().name();
    EXPECT_FALSE(colliderOf(b)->isTrigger()) << b->object().name();
  }
  EXPECT_FALSE(hero->a->enabled());
  EXPECT_TRUE(hero->rb->isKinematic());
  EXPECT_TRUE(kb::Physics::layerCollisionIgnored(8, 8));

  // The body holds together: the joints give for a moment when it lands at 20 m/s (about 0.2 m with
  // the bones' continuous collision, twice that without) but no limb comes away, and at rest the
  // knees and elbows bend only their own way and the back and neck stay within a body's reach.
  bool lying = false;
  float drift = 0.0f, restDrift = 0.0f;
  ASSERT_TRUE(runUntil(
      [&] {
        if (hero->baseState != BS::PhysX) return true;
        lying = hero->rootBone->position().y < 0.45f;
        restDrift = 0.0f;
        for (kb::RigidBody* b : boneBodies()) {
          if (&b->transform() == hero->rootBone) continue;
          const kb::Bone* bone = b->object().getComponent<kb::Bone>();
          restDrift = std::max(restDrift, glm::distance(b->transform().localPosition(), bone->restPosition));
        }
        drift = std::max(drift, restDrift);
        return false;
      },
      6.0f))
      << "still a ragdoll";
  EXPECT_TRUE(lying);
  EXPECT_LT(drift, 0.3f);
  EXPECT_LT(restDrift, 0.03f);
  auto along = [&](const char* bone) {
    const kb::Transform* t = hero->hero->findDeep(bone);
    return t->localRotation() * glm::vec3(0, -1, 0);  // the limb's direction in its parent's frame
  };
  for (const char* knee : {"lowerLeg_L", "lowerLeg_R"}) {
    EXPECT_LT(along(knee).z, 0.35f) << knee << " bends forward";
    EXPECT_LT(std::abs(along(knee).x), 0.45f) << knee << " bends sideways";
  }
  for (const char* elbow : {"lowerArm_L", "lowerArm_R"}) {
    EXPECT_GT(along(elbow).z, -0.35f) << elbow << " bends backward";
    EXPECT_LT(std::abs(along(elbow).x), 0.45f) << elbow << " bends sideways";
  }
  for (const char* trunk : {"spine", "chest", "head"}) {
    const glm::quat q = hero->hero->findDeep(trunk)->localRotation();
    EXPECT_LT(glm::degrees(glm::angle(q)), 80.0f) << trunk;
  }

  EXPECT_EQ(hero->baseState, BS::Base);
  expectInert();
  frames(2);
  EXPECT_TRUE(hero->a->currentState(0).isTag("StandUp"));
  bool relapsed = false;
  ASSERT_TRUE(runUntil(
      [&] {
        relapsed = relapsed || hero->baseState == BS::PhysX;
        return hero->a->currentState(0).isTag("MoveTree");
      },
      3.0f))
      << "never stood up";
  EXPECT_FALSE(relapsed) << "the fall before the ragdoll started another one";
  EXPECT_TRUE(hero->grounded);
  EXPECT_NEAR(heroPosition().y, 0.0f, 0.1f);
  EXPECT_FALSE(hero->a->getBool("StandUp"));
}

TEST_F(RagdollScenario, ClimbDuringTheFallEndsTheRagdollAtOnce) {
  runOffTheTower();
  stick(0, 0);
  run(0.05f);
  ASSERT_EQ(hero->baseState, BS::PhysX);
  ASSERT_FALSE(hero->grounded);
  press("Climb");
  frames(1);
  EXPECT_EQ(hero->baseState, BS::Base);
  EXPECT_EQ(hero->a->getInteger("RandomM"), 1);
  expectInert();
}

// The fall sampled before the ragdoll is over once he gets up: it must not throw him straight
// back into it, whether the frame that ends the ragdoll runs one physics step or two.
TEST_F(RagdollScenario, AfterClimbEndsTheRagdollHeStaysOutOfIt) {
  for (const int stepsInTheFrame : {1, 2}) {
    SCOPED_TRACE(stepsInTheFrame);
    runOffTheTower();
    stick(0, 0);
    run(0.05f);
    ASSERT_EQ(hero->baseState, BS::PhysX);
    hold("Climb", true);
    w.frame(w.fixedDeltaTime() * static_cast<float>(stepsInTheFrame));
    hold("Climb", false);
    ASSERT_EQ(hero->baseState, BS::Base);
    EXPECT_FALSE(runUntil([&] { return hero->baseState == BS::PhysX; }, 0.3f)) << "back in the ragdoll";
  }
}

TEST_F(RagdollScenario, TurningTheViewDuringTheRagdollLeavesTheBodyAlone) {
  runOffTheTower();
  const glm::quat facing = hero->hero->rotation();
  aim(90.0f, 20.0f);
  frames(3);
  EXPECT_LT(glm::degrees(glm::angle(glm::inverse(facing) * hero->hero->rotation())), 0.01f)
      << "the bones hang below the hero's object: turning it would spin the body";
}

TEST_F(RagdollScenario, TheBonesOfARunnerLeaveWithHisVelocityPlusTwoForwardAndThreeDown) {
  const glm::vec3 before = runOffTheTower();
  const glm::vec3 forward = hero->hero->forward();
  const glm::vec3 expected = before + forward * 2.0f - glm::vec3(0, 3, 0);
  // One physics step of gravity has acted on them since.
  const glm::vec3 hips = hero->rootBone->object().getComponent<kb::RigidBody>()->velocity();
  EXPECT_NEAR(hips.x, expected.x, 0.15f);
  EXPECT_NEAR(hips.z, expected.z, 0.15f);
  EXPECT_NEAR(hips.y, expected.y - 9.81f * 0.02f, 0.25f);
  EXPECT_NEAR(glm::dot(glm::vec3(hips.x, 0, hips.z), forward), 2.0f + glm::dot(before, forward), 0.15f);
}

// The ragdoll leaves the body flat on the grass; each get-up starts from there, not propped up on
// its arms with the legs in the air.
TEST_F(RagdollScenario, BothGetUpsStartWithTheBodyFlatOnTheGround) {
  for (const char* getUp : {"StandUp.FromBack", "StandUp.FromFront"}) {
    place({0, 0, -30}, 0.0f);
    run(0.2f);
    ASSERT_TRUE(hero->a->play(getUp)) << getUp;
    frames(1);
    EXPECT_LT(hero->rootBone->position().y - heroPosition().y, 0.25f) << getUp;
  }
}

TEST_F(RagdollScenario, OnTheEdgeOfTheHighStepOneFootReachesTheGroundBelow) {
  // StepHigh's west edge: his right foot over the step (0.5 m), his left over the grass.
  place({26.62f, 0.5f, -1.5f}, 0.0f);
  run(1.0f);
  ASSERT_TRUE(hero->grounded);
  ASSERT_TRUE(hero->a->currentState(0).isTag("MoveTree"));
  EXPECT_FLOAT_EQ(hero->a->layerWeight(1), 1.0f);
  kb::Transform& self = *hero->hero;
  EXPECT_NEAR(self.findDeep("foot_L")->position().y, 0.09f, 0.03f);
  EXPECT_NEAR(self.findDeep("foot_R")->position().y, 0.5f + 0.09f, 0.03f);
  EXPECT_LT(hero->rootBone->position().y - self.position().y, 0.95f - 0.4f) << "the body drops to let the foot down";
  // Walking off fades the layer out again.
  stick(0, 1);
  run(0.2f);
  EXPECT_LT(hero->a->layerWeight(1), 0.5f);
}

TEST_F(RagdollScenario, WithTheSwordDrawnTheHeadFollowsTheViewDown) {
  place({0, 0, -30}, 0.0f);
  auto headDown = [&] { return -(hero->hero->findDeep("head")->rotation() * glm::vec3(0, 0, 1)).y; };
  aim(0.0f, 35.0f);
  run(0.3f);
  const float unarmed = headDown();
  press("SelectWeapon");
  ASSERT_TRUE(runUntil([&] { return hero->baseState == BS::Combat; }, 2.0f));
  run(1.0f);
  aim(0.0f, 35.0f);
  run(0.1f);
  EXPECT_LT(unarmed, 0.1f);
  EXPECT_GT(headDown(), unarmed + 0.3f) << "in combat the head looks along the view, 35 degrees down";
}

}  // namespace
