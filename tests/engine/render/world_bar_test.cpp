/*
 * Checks that a WorldBar's shown value stays between 0 and 1 or is read from the fill child's z
 * scale. It also checks that EffectGeometry builds each bar from six-vertex quads, the back before
 * the fill.
 */
#include "engine/render/world_bar.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/effect_geometry.h"

namespace kb {
namespace {

TEST(WorldBar, ValueIsClampedAndCanFollowTheFillChildsScale) {
  World w;
  SceneObject* bar = w.spawn("HealthBar");
  SceneObject* fill = w.spawn("Fill", bar);
  WorldBar& b = bar->addComponent<WorldBar>();
  b.value = 1.7f;
  EXPECT_FLOAT_EQ(b.shownValue(), 1.0f);
  b.value = -1.0f;
  EXPECT_FLOAT_EQ(b.shownValue(), 0.0f);
  b.valueFromFill = true;
  fill->transform().setLocalScale({2, 2, 0.25f});
  EXPECT_FLOAT_EQ(b.shownValue(), 0.25f);
}

TEST(WorldBar, FacesTheCameraWithTheFillFromTheLeft) {
  World w;
  SceneObject* o = w.spawn("Guard");
  o->transform().setEulerAngles({0, 37, 0});  // the guard's own turn does not matter
  WorldBar& b = o->addComponent<WorldBar>();
  b.value = 0.5f;
  EffectGeometry g;
  g.setCamera({0, 2, -10}, {1, 0, 0}, {0, 1, 0});
  g.addBar(b);
  ASSERT_EQ(g.blended().size(), 12u);  // back, then fill
  float minX = 1e9f, maxX = -1e9f;
  // Vertices 6 to 11 are the fill. At value 0.5 it covers the left half, from -size.x / 2 to 0,
  // because the guard stands at the origin and camera right is +x.
  for (int i = 6; i < 12; ++i) {
    minX = std::min(minX, g.blended()[i].position.x);
    maxX = std::max(maxX, g.blended()[i].position.x);
  }
  EXPECT_NEAR(minX, -b.size.x * 0.5f, 1e-4f);
  EXPECT_NEAR(maxX, 0.0f, 1e-4f);
  b.value = 0.0f;
  g.clear();
  // An empty bar adds just the six back vertices.
  g.addBar(b);
  EXPECT_EQ(g.blended().size(), 6u);
}

}  // namespace
}  // namespace kb
