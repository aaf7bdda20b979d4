/*
 * Runs bursts in a small world at 60 frames per second and checks how many particles live, when
 * they end and which random numbers they use. The helper below builds and activates an object with
 * a burst, the tests then step the world frame by frame, and the last test turns a burst into
 * vertices without drawing it.
 */
#include "engine/render/particle_burst.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/effect_geometry.h"

namespace kb {
namespace {

// The fields are set before activate(), because a burst that doesn't loop emits its particles
// there, using the count it finds.
ParticleBurst& addBurst(World& w, int count, bool loop = false) {
  SceneObject* o = w.createObject("Blood");
  ParticleBurst& b = o->addComponent<ParticleBurst>();
  b.count = count;
  b.lifetime = 0.5f;
  b.loop = loop;
  w.activate(*o);
  return b;
}

TEST(ParticleBurst, EmitsOnEnableMovesAndDiesOut) {
  World w;
  ParticleBurst& b = addBurst(w, 30);
  ASSERT_EQ(b.particles().size(), 30u);
  glm::vec3 start = b.particles()[0].position;
  w.frame(1.0f / 60);
  EXPECT_NE(b.particles()[0].position, start);
  // With the frame above this makes 41 frames, about 0.68 s, which outlasts the 0.5 s lifetime.
  for (int i = 0; i < 40; ++i) w.frame(1.0f / 60);
  EXPECT_TRUE(b.particles().empty());
  EXPECT_FALSE(b.isPlaying());
  b.play();
  EXPECT_EQ(b.particles().size(), 30u);
}

TEST(ParticleBurst, LoopEmitsCountPerLifetime) {
  World w;
  ParticleBurst& b = addBurst(w, 60, true);
  EXPECT_TRUE(b.particles().empty()) << "a looping burst streams instead of bursting";
  for (int i = 0; i < 60; ++i) w.frame(1.0f / 60);
  // 120 per second, each living 0.3..0.5 s: between 30 and 65 alive.
  EXPECT_GT(b.particles().size(), 30u);
  EXPECT_LT(b.particles().size(), 65u);
}

TEST(ParticleBurst, DestroyWhenDoneRemovesTheEffectObject) {
  World w;
  ParticleBurst& b = addBurst(w, 5);
  b.destroyWhenDone = true;
  const SceneObject* o = &b.object();
  for (int i = 0; i < 60; ++i) w.frame(1.0f / 60);
  // Compared by address only: once removed the object is freed.
  const auto& objects = w.objects();
  EXPECT_TRUE(std::none_of(objects.begin(), objects.end(), [&](const auto& p) { return p.get() == o; }));
}

TEST(ParticleBurst, SameSeedSameBurstAndTheGameRandomIsUntouched) {
  World w;
  w.random().setSeed(7);
  // The first number a fresh generator with seed 7 gives. The world's generator must still give it
  // after both bursts have emitted, so they drew nothing from it.
  std::uint32_t expected = Random(7).next();
  ParticleBurst& a = addBurst(w, 10);
  ParticleBurst& b = addBurst(w, 10);
  EXPECT_EQ(w.random().next(), expected);
  ASSERT_EQ(a.particles().size(), b.particles().size());
  for (std::size_t i = 0; i < a.particles().size(); ++i)
    EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
}

TEST(ParticleBurst, KindsDrawWithTheirBlending) {
  World w;
  ParticleBurst& b = addBurst(w, 8);
  EffectGeometry g;
  b.kind = ParticleKind::Blood;
  g.addParticles(b);
  // A particle is a quad of two triangles with unshared vertices, so 8 particles give 48.
  EXPECT_EQ(g.blended().size(), 8u * 6);
  EXPECT_TRUE(g.additive().empty());
  g.clear();
  b.kind = ParticleKind::Sparkle;
  g.addParticles(b);
  EXPECT_EQ(g.additive().size(), 8u * 6);
}

}  // namespace
}  // namespace kb
