/*
 * Checks the vertex data of the six primitives on the CPU, with no GL context. One parameterised
 * test builds a kind per case and compares its bounds with the half extents in that case, then its
 * normals and indices. A separate test stretches a capsule to see that its ends stay round.
 */
#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

struct Case {
  MeshKind kind;
  glm::vec3 halfExtent;
};

class MeshBuilderTest : public ::testing::TestWithParam<Case> {};

// The enum value is the index into this list, so the names must stay in the order of MeshKind.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  static const char* names[] = {"Box", "Capsule", "Sphere", "Cylinder", "Cone", "Plane"};
  return names[static_cast<int>(info.param.kind)];
}

// Every primitive fits its unit bounds, has unit normals pointing away from its centre line, and
// indexes only its own vertices.
TEST_P(MeshBuilderTest, UnitBoundsOutwardNormalsValidIndices) {
  const Case c = GetParam();
  MeshData m = MeshBuilder::build(c.kind, 2.0f);
  ASSERT_FALSE(m.vertices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    if (c.kind == MeshKind::Plane) {
      EXPECT_GT(v.normal.y, 0.99f);
    } else {
      glm::vec3 out = v.position;
      // A side vertex drops its height, so (0.5, 0.5, 0) is measured from the axis as (0.5, 0, 0).
      // A cap vertex keeps it, because its vertical normal can agree with nothing else.
      if (c.kind == MeshKind::Cylinder || c.kind == MeshKind::Cone)
        out.y = std::abs(v.normal.y) > 0.99f ? v.position.y : 0.0f;
      if (glm::length(out) > 1e-3f) {
        EXPECT_GE(glm::dot(out, v.normal), -1e-4f);
      }
    }
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(hi[i], c.halfExtent[i], 1e-3f);
    EXPECT_NEAR(lo[i], -c.halfExtent[i], 1e-3f);
  }
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshBuilderTest,
    ::testing::Values(Case{MeshKind::Box, glm::vec3(0.5f)}, Case{MeshKind::Sphere, glm::vec3(0.5f)},
                      Case{MeshKind::Cylinder, glm::vec3(0.5f)}, Case{MeshKind::Cone, glm::vec3(0.5f)},
                      Case{MeshKind::Capsule, glm::vec3(0.5f)}, Case{MeshKind::Plane, glm::vec3(0.5f, 0.0f, 0.5f)}),
    caseName);
TEST(MeshBuilder, CapsuleKeepsRoundCapsWhenStretched) {
  // Scaled by (1, 2, 1), a capsule of aspect 2 has hemispherical caps of radius 0.5.
  MeshData m = MeshBuilder::capsule(2.0f);
  for (const MeshVertex& v : m.vertices) {
    glm::vec3 p(v.position.x, v.position.y * 2.0f, v.position.z);
    // The closest point on the inner segment: a pole at y = 0.5 stretches to 1.0, clamps to 0.5
    // and lies 0.5 away.
    float axisY = std::clamp(p.y, -0.5f, 0.5f);
    EXPECT_NEAR(glm::distance(p, glm::vec3(0, axisY, 0)), 0.5f, 1e-3f);
  }
}

}  // namespace
}  // namespace kb
