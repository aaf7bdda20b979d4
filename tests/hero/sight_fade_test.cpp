// SightFade: which lines pass through a crown's shapes (as drawn, not their boxes), and how the
// shapes fade and come back.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "hero/sight_fade.h"

namespace {

class SightFadeTest : public ::testing::Test {
 protected:
  // A crown of one shape, 2 m across and high, its centre 4 m up; the object turned by `yaw`.
  SightFade& crown(kb::MeshKind kind, float yaw = 0.0f) {
    kb::SceneObject* tree = world.createObject("Tree");
    tree->transform().setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    kb::SceneObject* shape = world.createObject("Crown", tree);
    shape->transform().setLocalPosition({0, 4, 0});
    renderer = &shape->addComponent<kb::MeshRenderer>();
    renderer->mesh = kind;
    renderer->size = {2.0f, 2.0f, 2.0f};
    renderer->isStatic = true;
    fade = &tree->addComponent<SightFade>();
    world.activate(*tree);
    return *fade;
  }
  kb::World world;
  kb::MeshRenderer* renderer = nullptr;
  SightFade* fade = nullptr;
};

struct Line {
  const char* what;
  kb::MeshKind kind;
  glm::vec3 from, to;
  bool crosses;
};

TEST_F(SightFadeTest, ALineCrossesTheShapeAsDrawnNotItsBox) {
  const Line lines[] = {
      {"through a sphere's middle", kb::MeshKind::Sphere, {-3, 4, 0}, {3, 4, 0}, true},
      {"past a sphere, inside its box's corner", kb::MeshKind::Sphere, {-3, 4.9f, 0.9f}, {3, 4.9f, 0.9f}, false},
      {"ending inside a sphere", kb::MeshKind::Sphere, {0, 4, -5}, {0, 4, 0}, true},
      {"short of a sphere", kb::MeshKind::Sphere, {0, 4, -5}, {0, 4, -1.2f}, false},
      {"through a cone's broad foot", kb::MeshKind::Cone, {-3, 3.2f, 0}, {3, 3.2f, 0}, true},
      {"beside a cone's point, inside its box", kb::MeshKind::Cone, {-3, 4.8f, 0.6f}, {3, 4.8f, 0.6f}, false},
      {"through a cylinder", kb::MeshKind::Cylinder, {-3, 4, 0}, {3, 4, 0}, true},
      {"past a cylinder's edge, inside its box", kb::MeshKind::Cylinder, {0.35f, 4, 1.35f}, {1.35f, 4, 0.35f}, false},
      {"through a box's corner", kb::MeshKind::Box, {-3, 4.9f, 0.9f}, {3, 4.9f, 0.9f}, true},
      {"under it all", kb::MeshKind::Box, {-3, 1.7f, 0}, {3, 1.7f, 0}, false},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.what);
    EXPECT_EQ(crown(l.kind).crosses(l.from, l.to), l.crosses);
    EXPECT_EQ(fade->crosses(l.to, l.from), l.crosses) << "either way along the line";
  }
}

TEST_F(SightFadeTest, AShapeTurnedWithItsObjectIsCrossedWhereItIsDrawn) {
  // A box 4 m long across x, turned a quarter: it now lies along z.
  SightFade& f = crown(kb::MeshKind::Box, 90.0f);
  renderer->size = {4.0f, 1.0f, 0.5f};
  EXPECT_TRUE(f.crosses({-3, 4, 1.8f}, {3, 4, 1.8f}));
  EXPECT_FALSE(f.crosses({1.8f, 4, -3}, {1.8f, 4, 3}));
}

TEST_F(SightFadeTest, InTheWayItFadesOverItsTimeAndComesBackWholeAsTheLevelMadeIt) {
  SightFade& f = crown(kb::MeshKind::Sphere);
  renderer->setColor({0.2f, 0.5f, 0.2f, 0.8f});  // a shape with an opacity of its own
  f.ease(true, 0.125f);
  EXPECT_NEAR(f.opacity(), 0.5f, 1e-5f) << "half of its 0.25 s";
  f.ease(true, 1.0f);
  EXPECT_NEAR(f.opacity(), 0.3f, 1e-5f);
  EXPECT_NEAR(renderer->color().a, 0.8f * 0.3f, 1e-5f);
  f.ease(false, 1.0f);
  EXPECT_FLOAT_EQ(f.opacity(), 1.0f);
  EXPECT_FLOAT_EQ(renderer->color().a, 0.8f);
  // Switched off while faded (the level unloading), its shapes are left whole.
  f.ease(true, 1.0f);
  fade->object().setActive(false);
  EXPECT_FLOAT_EQ(renderer->color().a, 0.8f);
}

}  // namespace
