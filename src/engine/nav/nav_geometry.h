#pragma once
// NavGeometry: the triangles a navigation mesh is built from, in world space. Each triangle is
// either ground (walkable where its slope allows) or obstacle (never walkable, blocks).
#include <vector>

#include <glm/glm.hpp>

namespace kb {

class World;
class Collider;

struct NavGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;  // three vertex indices each
  std::vector<bool> walkable;  // per triangle

  // Triangles of every static, enabled, non-trigger collider under an active NavSurface.
  static NavGeometry gather(const World& world);
  void addCollider(const Collider& c, bool walkableSurface);
  void addBox(const glm::vec3& center, const glm::vec3& size, bool walkableSurface);
  std::size_t triangleCount() const { return walkable.size(); }
};

}  // namespace kb
