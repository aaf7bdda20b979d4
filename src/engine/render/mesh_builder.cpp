/*
 * Generates vertex and index lists for shapes centred on the origin. build picks a shape and its
 * segment counts; flat shapes are made of quads, while round ones describe a profile that lathe
 * sweeps about y, with disc closing the flat ends. These helpers append to the mesh they are given
 * and offset their indices by its current vertex count, so several calls can fill one mesh. grid
 * stands apart: build does not reach it, and it writes its shared vertices directly.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace kb {
namespace {

constexpr float kPi = 3.14159265358979f;

// The corners must run counter-clockwise as seen from the side n points to, since n is stored as
// given and not checked against the winding. Each quad gets four vertices of its own, which keeps
// the edges of a box hard.
void quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n});
  m.vertices.push_back({b, n});
  m.vertices.push_back({c, n});
  m.vertices.push_back({d, n});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution about y from a profile of (radius, y, normal radius, normal y) rings.
void lathe(MeshData& m, const std::vector<glm::vec4>& ring, const std::vector<glm::vec2>& normals, int slices) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  // normals is indexed by ring, so it needs at least as many entries as ring. slices is a divisor
  // below and must be positive.
  for (std::size_t r = 0; r < ring.size(); ++r) {
    // The seam column is stored twice, at angle 0 and at 2 pi, so 16 slices give 17 vertices per
    // ring and the index loop never has to wrap around.
    for (int s = 0; s <= slices; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
      float ca = std::cos(a), sa = std::sin(a);
      glm::vec3 p(ring[r].x * ca, ring[r].y, ring[r].x * sa);
      glm::vec3 n = glm::normalize(glm::vec3(normals[r].x * ca, normals[r].y, normals[r].x * sa));
      m.vertices.push_back({p, n});
    }
  }
  auto stride = static_cast<std::uint32_t>(slices + 1);
  // Written as r + 1 < size because size - 1 would wrap around for an empty profile.
  for (std::uint32_t r = 0; r + 1 < ring.size(); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
      std::uint32_t i0 = base + r * stride + s, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      // Rings run bottom to top; angle runs from +x towards +z. Outward winding:
      m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
    }
  }
}

void disc(MeshData& m, float y, float r, bool up, int slices) {
  // The centre is vertex c and the rim starts at c + 1. The disc has its own rim vertices because
  // its normal differs from that of the side it meets.
  auto c = static_cast<std::uint32_t>(m.vertices.size());
  glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
  m.vertices.push_back({{0, y, 0}, n});
  for (int s = 0; s <= slices; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
    m.vertices.push_back({{r * std::cos(a), y, r * std::sin(a)}, n});
  }
  // With angles running from +x towards +z, increasing s is clockwise seen from above, so the
  // upward disc takes its rim vertices in reverse order.
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
    if (up)
      m.indices.insert(m.indices.end(), {c, c + 2 + s, c + 1 + s});
    else
      m.indices.insert(m.indices.end(), {c, c + 1 + s, c + 2 + s});
  }
}

}  // namespace

MeshData MeshBuilder::build(MeshKind kind, float aspect, bool coarse) {
  // Box and Plane have no segments to save and ignore coarse. For a sphere, coarse means 6 * 8 * 2
  // = 96 triangles instead of 10 * 16 * 2 = 320.
  switch (kind) {
    case MeshKind::Box:
      return box();
    case MeshKind::Capsule:
      return coarse ? capsule(aspect, 8, 2) : capsule(aspect);
    case MeshKind::Sphere:
      return coarse ? sphere(8, 6) : sphere();
    case MeshKind::Cylinder:
      return coarse ? cylinder(10) : cylinder();
    case MeshKind::Cone:
      return coarse ? cone(10) : cone();
    case MeshKind::Plane:
      return plane();
  }
  // Reached only when kind holds a value outside the enumerators, for instance after a cast from
  // an integer.
  return box();
}

MeshData MeshBuilder::box() {
  MeshData m;
  const float h = 0.5f;
  quad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  quad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
  quad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  quad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
  quad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
  quad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
  return m;
}

MeshData MeshBuilder::sphere(int slices, int stacks) {
  MeshData m;
  std::vector<glm::vec4> ring;
  std::vector<glm::vec2> normals;
  for (int i = 0; i <= stacks; ++i) {
    // t is the latitude, from -pi/2 at the bottom pole to pi/2 at the top. The pole rings shrink
    // to almost zero radius, but their normals stay vertical and can still be normalised.
    float t = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(stacks);
    ring.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), 0, 0});
    normals.push_back({std::cos(t), std::sin(t)});
  }
  lathe(m, ring, normals, slices);
  return m;
}

MeshData MeshBuilder::cylinder(int slices) {
  MeshData m;
  lathe(m, {{0.5f, -0.5f, 0, 0}, {0.5f, 0.5f, 0, 0}}, {{1, 0}, {1, 0}}, slices);
  disc(m, 0.5f, 0.5f, true, slices);
  disc(m, -0.5f, 0.5f, false, slices);
  return m;
}

MeshData MeshBuilder::cone(int slices) {
  MeshData m;
  // Side normal of a cone with radius 0.5 and height 1: (1, 0.5) normalised.
  glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
  // Both rings share one normal because the slope is constant. The tip is a ring of radius 0.0005,
  // which keeps its triangles from collapsing to zero area.
  lathe(m, {{0.5f, -0.5f, 0, 0}, {0.0005f, 0.5f, 0, 0}}, {n, n}, slices);
  disc(m, -0.5f, 0.5f, false, slices);
  return m;
}

MeshData MeshBuilder::capsule(float aspect, int slices, int capStacks) {
  // In units where the diameter is 1, the height is `aspect`; the mesh is then divided by aspect
  // in y, so that scaling by (d, d * aspect, d) restores round caps.
  aspect = std::max(aspect, 1.0f);
  // For aspect 2 this is 0.5: the cap equators lie at -0.5 and 0.5 before the division by aspect
  // and at -0.25 and 0.25 after it. The clamp above keeps half from going negative, which would
  // make the caps overlap.
  float half = 0.5f * aspect - 0.5f;  // half length of the straight part
  std::vector<glm::vec4> ring;
  std::vector<glm::vec2> normals;
  for (int i = 0; i <= capStacks; ++i) {
    float t = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / static_cast<float>(capStacks);
    ring.push_back({0.5f * std::cos(t), (-half + 0.5f * std::sin(t)) / aspect, 0, 0});
    normals.push_back({std::cos(t), std::sin(t)});
  }
  // Starts again at the equator, so the profile holds two rings of radius 0.5. lathe joins them
  // into the straight part, which has zero height when aspect is 1.
  for (int i = 0; i <= capStacks; ++i) {
    float t = (kPi / 2) * static_cast<float>(i) / static_cast<float>(capStacks);
    ring.push_back({0.5f * std::cos(t), (half + 0.5f * std::sin(t)) / aspect, 0, 0});
    normals.push_back({std::cos(t), std::sin(t)});
  }
  MeshData m;
  // Normals of the squashed mesh: the renderer's scale by aspect in y undoes the squash, and the
  // normal matrix does the rest; store normals of the round shape pre-scaled the other way.
  lathe(m, ring, normals, slices);
  // For aspect 2, (0.71, 0.71) becomes (0.45, 0.89). Scaling y by 2 later divides the normal's y
  // by 2 and gives the round direction back.
  for (auto& v : m.vertices) v.normal = glm::normalize(glm::vec3(v.normal.x, v.normal.y * aspect, v.normal.z));
  return m;
}

MeshData MeshBuilder::plane() {
  MeshData m;
  quad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
  return m;
}

MeshData MeshBuilder::grid(int n) {
  MeshData m;
  // Zero or negative n becomes a single cell, which also avoids dividing by zero below.
  n = std::max(n, 1);
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      m.vertices.push_back({{static_cast<float>(x) / n - 0.5f, 0, static_cast<float>(z) / n - 0.5f}, {0, 1, 0}});
  auto stride = static_cast<std::uint32_t>(n + 1);
  for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(n); ++z)
    for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(n); ++x) {
      // Neighbouring cells share vertices: n = 2 makes 9 vertices and 8 triangles. i2 is one row
      // further along +z, and this order makes the triangles face +y.
      std::uint32_t i0 = z * stride + x, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
    }
  return m;
}

}  // namespace kb
