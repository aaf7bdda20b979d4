#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace kb {
namespace {

glm::vec3 toNdc(const Camera& c, glm::vec3 p, float aspect = 16.0f / 9.0f) {
  glm::vec4 v = c.projectionMatrix(aspect) * c.viewMatrix() * glm::vec4(p, 1);
  return glm::vec3(v) / v.w;
}

TEST(Camera, ViewIsNotMirroredAndLooksAlongForward) {
  World w;
  SceneObject* o = w.spawn("Cam");
  Camera& c = o->addComponent<Camera>();
  // At the origin, looking along +z: +x is right, +y is up, depth grows with distance.
  EXPECT_GT(toNdc(c, {1, 0, 5}).x, 0.0f);
  EXPECT_GT(toNdc(c, {0, 1, 5}).y, 0.0f);
  EXPECT_LT(toNdc(c, {0, 0, 2}).z, toNdc(c, {0, 0, 50}).z);
  glm::vec3 centre = toNdc(c, {0, 0, 10});
  EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
  // Turned to look along +x (yaw 90): a point further along +z is now on the left.
  o->transform().setEulerAngles({0, 90, 0});
  EXPECT_LT(toNdc(c, {10, 0, 2}).x, 0.0f);
  // Behind the camera is outside the depth range.
  EXPECT_GT(std::abs(toNdc(c, {-5, 0, 0}).z), 1.0f);
}

TEST(Camera, FieldOfViewAndOrthographicSize) {
  World w;
  Camera& c = w.spawn("Cam")->addComponent<Camera>();
  c.fieldOfView = 90.0f;
  // A point at 45 degrees up sits on the top edge for a 90 degree vertical field.
  EXPECT_NEAR(toNdc(c, {0, 10, 10}).y, 1.0f, 1e-4f);
  c.fieldOfView = 60.0f;
  EXPECT_GT(toNdc(c, {0, 10, 10}).y, 1.0f);
  c.orthographic = true;
  c.orthographicSize = 4.0f;
  EXPECT_NEAR(toNdc(c, {0, 4, 50}).y, 1.0f, 1e-4f);
  EXPECT_NEAR(toNdc(c, {0, 4, 5}).y, 1.0f, 1e-4f);
}

TEST(Camera, MainIsTheFlaggedEnabledCamera) {
  World w;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& a = w.spawn("A")->addComponent<Camera>();
  EXPECT_EQ(Camera::main(), &a) << "an unflagged camera is the fallback";
  Camera& b = w.spawn("B")->addComponent<Camera>();
  b.isMain = true;
  EXPECT_EQ(Camera::main(), &b);
  b.setEnabled(false);
  EXPECT_EQ(Camera::main(), &a);
}

}  // namespace
}  // namespace kb
