/*
 * Drives the animator's IK pass on a small one-legged rig and checks where the bones end up. Each
 * test calls build(), sets goals on the returned behaviour and runs one frame. During that frame
 * the animator calls onAnimatorIK for each IK layer, which hands the goals over, and the test then
 * reads the bone transforms. Goals set after the frame would come too late, since the callback
 * reads them while it runs.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace kb::test {
namespace {

// At rest the hips are at y 1 and thigh and shin take 0.45 each, so the leg is 0.9 long and the
// foot is at 0.1. The head is at 1.6.
const char* kLegRig = R"({"kind":"test","palette":[[1,1,1,1]],"bones":[
  {"name":"hips","position":[0,1,0]},
  {"name":"chest","parent":"hips","position":[0,0.3,0]},
  {"name":"head","parent":"chest","position":[0,0.3,0]},
  {"name":"upperLeg_L","parent":"hips","position":[-0.1,0,0]},
  {"name":"lowerLeg_L","parent":"upperLeg_L","position":[0,-0.45,0]},
  {"name":"foot_L","parent":"lowerLeg_L","position":[0,-0.45,0]}]})";

struct Goals : Behaviour {
  Animator* a = nullptr;
  std::vector<int> layers;
  glm::vec3 foot{0.0f}, look{0.0f};
  float footWeight = 1.0f, lookClamp = 0.0f;
  glm::vec3 bodySeen{0.0f};
  void onAnimatorIK(int layer) override {
    layers.push_back(layer);
    if (layer == 1) {
      // Read before the set below, so bodySeen holds the animated height and not the lowered one.
      bodySeen = a->bodyPosition();
      a->setBodyPosition(a->bodyPosition() - glm::vec3(0, 0.1f, 0));
      a->setIKPositionWeight(AvatarIKGoal::LeftFoot, footWeight);
      a->setIKPosition(AvatarIKGoal::LeftFoot, foot);
    } else if (layer == 2) {
      a->setLookAtPosition(look);
      a->setLookAtWeight(1.0f, 0.0f, 1.0f, 0.0f, lookClamp);
    }
  }
};

class IKTest : public AnimFixture {
 protected:
  IKTest() {
    addClip(makeClip("stand", 1.0f, true, "hips", 0.0f, 0.0f));
    auto rig = Rig::parse(kLegRig, "test.json");
    rig->setName("legs");
    rig_ = static_cast<const Rig*>(w.assets().add(Rig::kAssetKind, std::move(rig)));
  }
  Goals& build() {
    SceneObject* o = w.createObject("hero");
    o->addComponent<Skeleton>().rig = rig_;
    Animator& a = o->addComponent<Animator>();
    a.setController(controller(R"({"parameters":[],"layers":[
      {"name":"Base","states":[{"name":"Stand","clip":"stand"}]},
      {"name":"Feet","ik":true,"states":[{"name":"Empty"}]},
      {"name":"Look","ik":true,"states":[{"name":"Empty"}]}]})"));
    Goals& g = o->addComponent<Goals>();
    g.a = &a;
    w.activate(*o);
    root = o;
    return g;
  }
  const Rig* rig_ = nullptr;
};

TEST_F(IKTest, PassRunsPerIKLayerAndPlacesBodyAndFoot) {
  Goals& g = build();
  // The body drops by 0.1, so the leg starts at y 0.9. The goal is 0.6 below and 0.25 in front of
  // that, a distance of 0.65, which is within the reach of 0.9 but needs a bent knee.
  g.foot = glm::vec3(-0.1f, 0.3f, 0.25f);
  w.frame(1.0f / 60);
  EXPECT_EQ(g.layers, (std::vector<int>{1, 2}));
  EXPECT_NEAR(g.bodySeen.y, 1.0f, 1e-4f);
  Transform* hips = root->transform().findDeep("hips");
  Transform* foot = root->transform().findDeep("foot_L");
  EXPECT_NEAR(hips->position().y, 0.9f, 1e-4f);
  EXPECT_NEAR(glm::length(foot->position() - g.foot), 0.0f, 1e-3f);
  // The knee bends forward, and the foot keeps its animated rotation.
  EXPECT_GT(root->transform().findDeep("lowerLeg_L")->position().z, 0.0f);
  EXPECT_NEAR(glm::dot(foot->rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-4f);
}

TEST_F(IKTest, OutOfReachGoalStretchesTheLegTowardIt) {
  Goals& g = build();
  g.foot = glm::vec3(-0.1f, -5.0f, 0.0f);
  w.frame(1.0f / 60);
  Transform* foot = root->transform().findDeep("foot_L");
  EXPECT_NEAR(foot->position().x, -0.1f, 1e-3f);
  // The lowered hip at 0.9 less the whole 0.9 of leg puts the foot at 0, and the bound allows 0.01
  // above that.
  EXPECT_LT(foot->position().y, 0.9f - 0.89f);  // straight down, full length
}

TEST_F(IKTest, LookAtTurnsTheHeadWithinTheClamp) {
  for (float clamp : {0.0f, 0.5f}) {
    Goals& g = build();
    g.footWeight = 0.0f;
    g.lookClamp = clamp;
    g.look = glm::vec3(0, 1.6f, -10.0f);  // straight behind
    w.frame(1.0f / 60);
    Transform* head = root->transform().findDeep("head");
    const glm::vec3 f = head->rotation() * glm::vec3(0, 0, 1);
    // Rounding can push f.z just past 1 or -1, where acos gives NaN. The target is half a turn
    // away, so a clamp of 0 allows 180 degrees and 0.5 stops the head at 90.
    const float turned = glm::degrees(std::acos(std::clamp(f.z, -1.0f, 1.0f)));
    EXPECT_NEAR(turned, 180.0f * (1.0f - clamp), 1.0f) << clamp;
  }
}

}  // namespace
}  // namespace kb::test
