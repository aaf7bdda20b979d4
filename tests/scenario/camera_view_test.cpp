// The hero camera turned by the player's own pointer in level 0's fields: however low a drag takes
// it, and whatever sideways drag follows, the camera stays above the ground and in the open
// (nothing between it and the hero), so the view never fills with the ground's underside; and a
// tree whose crown comes between the camera and the hero fades while it is in the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "hero/hero_camera.h"
#include "hero/sight_fade.h"
#include "state/game_constants.h"
#include "support/in_play.h"
#include "support/scenario.h"

namespace {

struct Sampler : kb::FrameSystem {
  explicit Sampler(std::function<void(kb::World&)> f) : fn(std::move(f)) {}
  void afterLateUpdate(kb::World& w) override { fn(w); }
  std::function<void(kb::World&)> fn;
};

// A mouse drag on the touch pad (the right half of the 1280 x 720 window) from `at` seconds after
// play begins: `steps` moves of (dx, dy) pixels, one every 0.05 s; the button is held until `until`.
std::string drag(double at, int steps, int dx, int dy, double until) {
  std::ostringstream s;
  int x = 960, y = 360;
  s << at << " mouse down " << x << " " << y << "\n";
  for (int i = 1; i <= steps; ++i) {
    x = std::clamp(x + dx, 650, 1270);
    y = std::clamp(y + dy, 10, 710);
    s << at + 0.05 * i << " mouse move " << x << " " << y << "\n";
  }
  s << until << " mouse up " << x << " " << y << "\n";
  return s.str();
}

struct Case {
  const char* name;
  std::string script;  // from the start of play
  bool lowest;         // the drag reaches the lowest pitch (looking up from below)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CameraOverTheFields : public ::testing::TestWithParam<Case> {};

TEST_P(CameraOverTheFields, StaysAboveTheGroundAndInTheOpen) {
  const Case& c = GetParam();
  float lowest = 1e9f, leastPitch = 1e9f;
  int blocked = 0, frames = 0;
  Sampler sampler([&](kb::World& w) {
    if (GameConstants::isLevelOpening || GameConstants::currentGameState != GameState::GamePlay) return;
    kb::SceneObject* hero = w.findWithTag("Player");
    HeroCamera* camera = hero ? hero->getComponent<HeroCamera>() : nullptr;
    if (!camera || !camera->cam) return;
    ++frames;
    const glm::vec3 at = camera->cam->position();
    // The lowest corner of the near plane (a 16:9 view): the fields' top is at y = 0.
    const kb::Camera* lens = camera->cam->object().getComponent<kb::Camera>();
    ASSERT_NE(lens, nullptr);
    const float n = lens->nearClipPlane, up = n * std::tan(glm::radians(lens->fieldOfView) / 2.0f);
    const kb::Transform& t = *camera->cam;
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f})
        lowest = std::min(lowest, (at + t.forward() * n + t.right() * (sx * up * 16.0f / 9.0f) + t.up() * (sy * up)).y);
    leastPitch = std::min(leastPitch, camera->yAngl);
    // Seen from the hero's chest, the camera has no surface in front of it.
    const glm::vec3 chest = hero->transform().position() + glm::vec3(0, 1.2f, 0);
    if (kb::Physics::linecast(chest, at, camera->collisionLayers, &HeroCamera::blocksView)) ++blocked;
  });
  auto run = kbtest::runScenario({.scene = "GamePlay",
                                  .seconds = kbtest::kPlayFrom + 5.0f,
                                  .input = kbtest::afterOpening(c.script),
                                  .level = 0,
                                  .noAds = true,
                                  .beforeFirstFrame = [&](kb::World& w) { w.addSystem(&sampler); }});
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_GT(frames, 100);
  if (c.lowest) {
    EXPECT_LT(leastPitch, -49.0f) << "the drag did not take the view to its lowest";
  }
  EXPECT_GT(lowest, 0.0f) << "the camera's near plane went into the ground";
  EXPECT_EQ(blocked, 0) << "frames with a surface between the hero and the camera";
}

INSTANTIATE_TEST_SUITE_P(
    Drags, CameraOverTheFields,
    ::testing::Values(
        // Standing (the idle orbit): a long drag upwards looks up from below the hero.
        Case{"UpwardsStanding", drag(0.5, 20, 0, -30, 4.5), true},
        // Then a sideways drag, as in a fight, with the view still at its lowest.
        Case{"UpwardsThenSideways", drag(0.5, 20, 0, -30, 0.5 + 1.0) + drag(2.0, 40, 15, 0, 4.5), true},
        // Walking (third person) up the road while the drag holds the view low.
        Case{"UpwardsWalking", "0.2 axis Vertical 1\n" + drag(0.5, 20, 0, -30, 4.5) + "4.5 axis Vertical 0\n", true},
        // The control: looking down from above.
        Case{"Downwards", drag(0.5, 20, 0, 30, 4.5), false}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The hero set down 1.5 m short of a pine (Tree05), facing it, the camera behind him; a drag turns
// the view round towards the pine and then down, so that the camera looks down past its lowest
// crown onto him; drags back up and the other way turn the view away again.
TEST(CameraOverTheFields, APineBetweenTheCameraAndTheHeroFadesWhileItIsInTheWay) {
  struct Look {
    double at;
    bool crossing;  // the line from the camera to the hero's head passes through the pine
    float opacity;
    float drawn;  // the opacity its lowest crown is drawn with
  };
  std::vector<Look> looks;
  float least = 1.0f;
  Sampler sampler([&](kb::World& w) {
    kb::SceneObject* hero = w.findWithTag("Player");
    kb::SceneObject* pine = w.find("Tree05");
    HeroCamera* camera = hero ? hero->getComponent<HeroCamera>() : nullptr;
    if (!camera || !camera->cam || !pine) return;
    const SightFade* fade = pine->getComponent<SightFade>();
    ASSERT_NE(fade, nullptr) << "a tree of the level fades";
    const kb::MeshRenderer* crown = pine->transform().find("Needles0")->object().getComponent<kb::MeshRenderer>();
    least = std::min(least, fade->opacity());
    looks.push_back(
        {w.time(), fade->crosses(camera->cam->position(), camera->headCentre()), fade->opacity(), crown->color().a});
  });
  const std::string script =
      drag(0.5, 30, -20, 0, 2.5) + drag(2.6, 10, 0, 15, 3.5) + drag(4.5, 10, 0, -15, 5.2) + drag(5.3, 30, 20, 0, 7.0);
  auto run = kbtest::runScenario({.scene = "GamePlay",
                                  .seconds = kbtest::kPlayFrom + 8.5f,
                                  .input = kbtest::afterOpening(script),
                                  .level = 0,
                                  .noAds = true,
                                  .settings = {{"dev_start", "Tree05"}},
                                  .beforeFirstFrame = [&](kb::World& w) { w.addSystem(&sampler); }});
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_FALSE(looks.empty());
  auto at = [&](double t) {
    for (const Look& l : looks)
      if (l.at >= t) return l;
    return looks.back();
  };
  const double play = kbtest::kPlayFrom;
  // Before the drag the pine stands beyond him: whole.
  const Look before = at(play + 0.4);
  EXPECT_FALSE(before.crossing);
  EXPECT_FLOAT_EQ(before.opacity, 1.0f);
  // Looking down past its crown onto him: faded, as drawn.
  const Look through = at(play + 4.3);
  EXPECT_TRUE(through.crossing);
  EXPECT_NEAR(through.opacity, 0.3f, 1e-4f);
  EXPECT_NEAR(through.drawn, 0.3f, 1e-4f);
  // The view turned away: whole again, its shapes drawn as the level made them.
  const Look after = at(play + 8.3);
  EXPECT_FALSE(after.crossing);
  EXPECT_FLOAT_EQ(after.opacity, 1.0f);
  EXPECT_FLOAT_EQ(after.drawn, 1.0f);
}

}  // namespace
