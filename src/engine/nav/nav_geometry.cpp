/*
 * Turns colliders into closed, convex triangle hulls for NavMesh::build. gather picks the
 * colliders, addCollider places each of their shapes in the world, and every triangle ends in
 * HullWriter::tri, which keeps the three arrays in step: three new vertices, three indices and one
 * walkable flag. Round shapes become coarse polyhedra, so their outline lies slightly inside the
 * true surface.
 */
#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/portable_math.h"
#include "engine/core/world.h"
#include "engine/nav/nav_surface.h"
#include "engine/physics/collider.h"

namespace kb {

namespace {

// Appends a convex hull given as triangles, turning each to face away from `inside` so that
// Recast sees upward faces as ground.
struct HullWriter {
  NavGeometry& g;
  bool walkable;
  glm::vec3 inside;
  // The normal of a, b, c is compared with the direction from `inside` to the triangle's middle;
  // if they oppose, b and c change places. With inside at the origin, (0,1,0), (1,1,0), (0,1,1)
  // has a normal pointing down, so it is stored as a, c, b and faces up. This holds only for
  // convex hulls with `inside` within them.
  void tri(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const bool flip = glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f;
    const int base = static_cast<int>(g.vertices.size());
    g.vertices.push_back(a);
    g.vertices.push_back(flip ? c : b);
    g.vertices.push_back(flip ? b : c);
    for (int i = 0; i < 3; ++i) g.triangles.push_back(base + i);
    g.walkable.push_back(walkable);
  }
};

// Corner i has its x, y and z side in bits 0, 1 and 2, as both callers number them. Each face
// lists its corners in order round the edge; their winding is free because tri corrects it.
void addBoxCorners(HullWriter& w, const glm::vec3 (&v)[8]) {
  static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (const auto& f : faces) {
    w.tri(v[f[0]], v[f[1]], v[f[2]]);
    w.tri(v[f[0]], v[f[2]], v[f[3]]);
  }
}

// A sphere of radius r, as a coarse convex polyhedron; with `lift`, the rings above the equator
// are raised and those below lowered by it along `axis`, which approximates a capsule.
template <class ToWorld>
void addRoundShape(HullWriter& w, float r, const glm::vec3& axis, float lift, ToWorld toWorld) {
  constexpr int kSlices = 8, kStacks = 4;
  // Any direction not parallel to the axis will do to start from; a nearly vertical axis takes x,
  // since y would leave almost nothing to normalize.
  glm::vec3 u = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  u = glm::normalize(u - axis * glm::dot(u, axis));
  const glm::vec3 v = glm::cross(axis, u);
  auto point = [&](int stack, int slice) {
    const float phi = 3.14159265f * static_cast<float>(stack) / kStacks - 1.5707963f;
    const float th = 6.2831853f * static_cast<float>(slice) / kSlices;
    // The equator ring stays put. With r 0.5 and lift 0.5 the poles lie at -1 and 1 along the axis
    // and the rings next to them at about -0.854 and 0.854.
    const float side = stack * 2 < kStacks ? -lift : (stack * 2 > kStacks ? lift : 0.0f);
    glm::vec3 p = axis * (r * kb::pmath::sin(phi) + side) +
                  (u * kb::pmath::cos(th) + v * kb::pmath::sin(th)) * (r * kb::pmath::cos(phi));
    return toWorld(p);
  };
  for (int s = 0; s < kStacks; ++s)
    for (int k = 0; k < kSlices; ++k) {
      const glm::vec3 a = point(s, k), b = point(s, k + 1), c = point(s + 1, k + 1), d = point(s + 1, k);
      // At the poles a ring shrinks to one point, so one triangle of each quad there has no area
      // and is left out.
      if (s > 0) w.tri(a, b, c);
      if (s + 1 < kStacks) w.tri(a, c, d);
    }
}

}  // namespace

void NavGeometry::addCollider(const Collider& c, bool walkableSurface) {
  std::vector<ColliderShape> list;
  c.shapes(list);
  const Transform& t = c.transform();
  // Absolute, so that a mirrored object does not give negative radii.
  const glm::vec3 scale = glm::abs(t.lossyScale());
  for (const ColliderShape& s : list) {
    const glm::vec3 centre = t.transformPoint(s.center);
    HullWriter w{*this, walkableSurface, centre};
    switch (s.kind) {
      case ColliderShape::Kind::Box: {
        glm::vec3 v[8];
        for (int i = 0; i < 8; ++i) {
          const glm::vec3 corner((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
          // Each corner goes through the whole transform, so rotation and uneven scale are kept,
          // unlike the round shapes, which take a single radius.
          v[i] = t.transformPoint(s.center + s.rotation * (corner * s.halfExtents));
        }
        addBoxCorners(w, v);
        break;
      }
      case ColliderShape::Kind::Sphere: {
        const float r = s.radius * std::max({scale.x, scale.y, scale.z});
        addRoundShape(w, r, glm::vec3(0, 1, 0), 0.0f, [&](const glm::vec3& p) { return centre + p; });
        break;
      }
      case ColliderShape::Kind::Capsule: {
        glm::vec3 axis(0.0f);
        axis[s.axis] = 1.0f;
        float rs = 0.0f;
        for (int k = 0; k < 3; ++k)
          if (k != s.axis) rs = std::max(rs, scale[k]);
        const float r = s.radius * rs;
        // The height includes both caps: height 2 and radius 0.5 at scale 1 give 1 - 0.5 = 0.5. A
        // capsule shorter than its diameter gets 0 and becomes a sphere.
        const float lift = std::max(0.0f, s.height * scale[s.axis] * 0.5f - r);
        const glm::vec3 worldAxis = glm::normalize(t.rotation() * (s.rotation * axis));
        addRoundShape(w, r, worldAxis, lift, [&](const glm::vec3& p) { return centre + p; });
        break;
      }
    }
  }
}

void NavGeometry::addBox(const glm::vec3& center, const glm::vec3& size, bool walkableSurface) {
  HullWriter w{*this, walkableSurface, center};
  glm::vec3 v[8];
  for (int i = 0; i < 8; ++i) {
    // Halves, because `size` is the full edge length, where a box shape above gives half extents.
    const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    v[i] = center + corner * size;
  }
  addBoxCorners(w, v);
}

NavGeometry NavGeometry::gather(const World& world) {
  NavGeometry g;
  for (NavSurface* s : world.findObjectsOfType<NavSurface>()) {
    if (!s->isActiveAndEnabled()) continue;
    std::vector<Collider*> list =
        s->includeChildren ? s->object().getComponentsInChildren<Collider>() : s->object().getComponents<Collider>();
    // Colliders with a rigid body are left out, as they may move after the mesh is built. There is
    // no test for duplicates: a collider reached from two surfaces is added for each, with that
    // surface's flag.
    for (Collider* c : list)
      if (c->isActiveAndEnabled() && !c->isTrigger() && !c->attachedRigidBody()) g.addCollider(*c, s->walkable);
  }
  return g;
}

}  // namespace kb
