#include "engine/render/trail_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/effect_geometry.h"

namespace kb {
namespace {

class TrailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    obj = world.spawn("Sword");
    trail = &obj->addComponent<TrailRenderer>();
    trail->setTime(0.5f);
  }
  // Moves 0.1 m along x each frame of 1/60 s.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      obj->transform().translate({0.1f, 0, 0}, Space::World);
      world.frame(1.0f / 60);
    }
  }
  World world;
  SceneObject* obj = nullptr;
  TrailRenderer* trail = nullptr;
};

TEST_F(TrailTest, KeepsOnlyTheLastTimeSecondsOfPath) {
  run(60);
  ASSERT_GE(trail->points().size(), 2u);
  double now = world.time();
  for (const auto& p : trail->points()) EXPECT_LE(now - p.time, 0.5 + 1e-9);
  EXPECT_NEAR(static_cast<double>(trail->points().size()), 0.5 * 60 + 1, 1.5);
  EXPECT_NEAR(trail->points().back().position.x, obj->transform().position().x, 1e-5f);
}

TEST_F(TrailTest, TimeIsReadAndSetAndShorteningDropsTheTail) {
  run(60);
  std::size_t before = trail->points().size();
  trail->setTime(0.1f);
  EXPECT_FLOAT_EQ(trail->time(), 0.1f);
  EXPECT_LT(trail->points().size(), before / 2);
  for (const auto& p : trail->points()) EXPECT_LE(world.time() - p.time, 0.1 + 1e-9);
  trail->setTime(-1.0f);
  EXPECT_FLOAT_EQ(trail->time(), 0.0f);
  EXPECT_LE(trail->points().size(), 1u) << "nothing older than now is left";
  // Steps of 0.05 as a pulsing trail makes them are kept exactly.
  trail->setTime(trail->time() + 0.05f);
  trail->setTime(trail->time() + 0.05f);
  EXPECT_FLOAT_EQ(trail->time(), 0.1f);
}

TEST_F(TrailTest, SlowMotionStillGrowsATrail) {
  // 0.01 m per frame, a fifth of the minimum vertex distance: points are kept every 5 frames.
  trail->minVertexDistance = 0.05f;
  for (int i = 0; i < 30; ++i) {
    obj->transform().translate({0.01f, 0, 0}, Space::World);
    world.frame(1.0f / 60);
  }
  EXPECT_GE(trail->points().size(), 6u);
  EXPECT_NEAR(trail->points().front().position.x, 0.01f, 1e-4f);
  EXPECT_NEAR(trail->points().back().position.x, 0.30f, 1e-4f);
}

TEST_F(TrailTest, NotEmittingLetsTheRibbonShrinkAway) {
  run(30);
  trail->emitting = false;
  for (int i = 0; i < 40; ++i) world.frame(1.0f / 60);
  EXPECT_TRUE(trail->points().empty());
}

TEST_F(TrailTest, RibbonGeometryFacesTheCameraAndNarrowsToTheTail) {
  trail->startWidth = 0.4f;
  trail->endWidth = 0.0f;
  run(20);
  EffectGeometry g;
  g.setCamera({0, 0, -10}, {1, 0, 0}, {0, 1, 0});
  g.addTrail(*trail, world.time());
  ASSERT_FALSE(g.blended().empty());
  EXPECT_EQ(g.blended().size() % 6, 0u);
  // Seen from -z the ribbon of a path along x spreads in y; the newest quad is the widest.
  const auto& v = g.blended();
  float newest = std::abs(v[v.size() - 4].position.y - v[v.size() - 3].position.y);
  float oldest = std::abs(v[1].position.y - v[0].position.y);
  EXPECT_GT(newest, oldest);
  for (const auto& e : v) EXPECT_NEAR(e.position.z, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace kb
