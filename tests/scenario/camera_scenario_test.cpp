// The hero camera in the arena, with the whole game running: characters never push it in, and
// guards pressing on a hero backed against a wall never bring it into his head; his body fades
// instead while the wall holds the camera close.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/bone.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "hero/hero_camera.h"
#include "npc/civillion_ai.h"
#include "npc/enemy_ai.h"
#include "support/arena_play.h"

namespace {

class CameraArena : public kbtest::ArenaPlay {
 protected:
  HeroCamera& camera() { return *heroObj->getComponent<HeroCamera>(); }
  float headGap() { return glm::length(camera().cam->position() - camera().headCentre()); }
  // A copy of a character of the arena at `p`, facing `yaw` (0 looks along +z).
  kb::SceneObject* copyOf(kb::SceneObject& original, const glm::vec3& p, float yaw) {
    return w.instantiate(original, p, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  }
  // A copy that only stands there: its behaviour is switched off.
  kb::SceneObject* standing(kb::SceneObject& original, const glm::vec3& p) {
    kb::SceneObject* o = copyOf(original, p, 180.0f);
    if (auto* ai = o->getComponent<EnemyAI>()) ai->setEnabled(false);
    if (auto* ai = o->getComponent<CivillionAI>()) ai->setEnabled(false);
    return o;
  }
};

TEST_F(CameraArena, ACharacterBetweenTheCameraAndTheHeroDoesNotPushItIn) {
  load(0, true);
  struct Case {
    const char* what;
    bool pushes;  // the control: a crate does
  };
  const Case cases[] = {{"guard", false}, {"civilian", false}, {"crate", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place({0, 0, -30}, 0.0f);  // the camera 5 m behind, at z = -35
    aim(0.0f, -15.0f);         // a little from below: the line to it runs through a body's chest
    run(1.0f);
    ASSERT_NEAR(camera().curDist, 5.0f, 0.05f);
    kb::SceneObject* between = nullptr;
    const glm::vec3 spot(0, 0, -32.5f);
    if (std::string(c.what) == "guard") {
      between = standing(object("IdleGuard"), spot);
    } else if (std::string(c.what) == "civilian") {
      std::vector<kb::SceneObject*> civilians = w.findAllWithTag("Civillion");
      ASSERT_FALSE(civilians.empty());
      between = standing(*civilians.front(), spot);
    } else {
      between = w.createObject("Crate");
      between->transform().setPosition(spot + glm::vec3(0, 0.9f, 0));
      between->addComponent<kb::BoxCollider>().setSize({1.2f, 1.8f, 1.2f});
      w.activate(*between);
    }
    float nearest = 5.0f;
    for (int i = 0; i < 30; ++i) {
      frames(1);
      nearest = std::min(nearest, camera().curDist);
    }
    if (c.pushes)
      EXPECT_LT(nearest, 3.0f);
    else
      EXPECT_GT(nearest, 4.9f);
    w.destroy(between);
    frames(1);
  }
}

TEST_F(CameraArena, GuardsPressingOnTheHeroAtAWallNeverBringTheCameraIntoHisHead) {
  load(0, true);
  // His back to the arena's south wall, looking north.
  constexpr float kWallFace = -44.0f;
  place({0, 0, -43.6f}, 0.0f);
  kb::SceneObject& guard = object("IdleGuard");
  std::vector<kb::SceneObject*> guards;
  for (float x : {-0.75f, 0.0f, 0.75f}) guards.push_back(copyOf(guard, {x, 0, -42.85f}, 180.0f));
  const float clearance = camera().headClearance;
  float nearestGap = 100.0f, nearestGuard = 100.0f, faintest = 1.0f, deepest = 0.0f;
  int faded = 0;
  auto watch = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      frames(1);
      nearestGap = std::min(nearestGap, headGap());
      deepest = std::min(deepest, camera().cam->position().z - kWallFace);
      faintest = std::min(faintest, camera().heroAlpha());
      if (camera().heroAlpha() < 1.0f) ++faded;
      for (kb::SceneObject* g : guards)
        nearestGuard = std::min(nearestGuard, glm::length(g->transform().position() - heroPosition()));
    }
  };
  watch(2.0f);         // standing: the camera orbits him
  stick(0.0f, -1.0f);  // backing into the wall
  watch(1.5f);
  stick(0.0f, 0.0f);
  aim(0.0f, 40.0f);  // looking down on him from above
  watch(1.0f);
  aim(0.0f, -40.0f);  // and up from below
  watch(1.0f);
  EXPECT_LT(nearestGuard, 0.9f) << "the guards pressed on him";
  EXPECT_GE(nearestGap, clearance - 1e-3f);
  EXPECT_GE(deepest, 0.0f) << "the camera went into the wall";
  EXPECT_GT(faded, 0) << "the wall held the camera near him";
  EXPECT_NEAR(faintest, camera().bodyFadeAlpha, 0.05f);
}

TEST_F(CameraArena, HisBodyFadesWhileTheCameraIsNearAndComesBackWhole) {
  place({0, 0, -43.6f}, 0.0f);
  run(0.5f);
  kb::SceneObject* headObj = &camera().headBone->object();
  auto* head = headObj->getComponent<kb::Bone>();
  ASSERT_NE(head, nullptr);
  EXPECT_NEAR(head->colour.a, camera().bodyFadeAlpha, 1e-4f) << "the wall 0.4 m behind him";
  EXPECT_GE(headGap(), camera().headClearance - 1e-3f);
  place({0, 0, -30}, 0.0f);
  run(0.1f);
  EXPECT_LT(camera().curDist, 5.0f) << "still easing out";
  run(2.0f);
  EXPECT_FLOAT_EQ(camera().heroAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(head->colour.a, 1.0f);
}

}  // namespace
