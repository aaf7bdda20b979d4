#pragma once
// NavMesh: a navigation mesh built with Recast from NavGeometry, queried with Detour.
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_config.h"

namespace kb {

namespace detail {
struct NavMeshData;
}

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<glm::vec3> corners;  // from the start to the end point actually reached
  float length() const;
};

// An edge of the mesh with no polygon beyond it: where the walkable ground ends, at a wall, a drop
// or the end of the world. `outward` is the horizontal unit normal pointing away from the mesh.
struct NavEdge {
  glm::vec3 a{0.0f}, b{0.0f};
  glm::vec3 outward{0.0f};
  int island = 0;  // the connected part of the mesh the edge bounds
};

class NavMesh {
 public:
  // Throws std::runtime_error naming the Recast stage that failed; empty geometry gives an empty mesh.
  static std::unique_ptr<NavMesh> build(const NavGeometry& geometry, const NavMeshConfig& config);
  // A mesh from the Detour tile another build made (NavBake); throws DataError when the bytes are
  // not a whole tile. No tile gives an empty mesh.
  static std::unique_ptr<NavMesh> fromTileData(std::vector<unsigned char> tile, const NavMeshConfig& config);
  ~NavMesh();

  // The Detour tile's bytes, as built; empty for an empty mesh.
  const std::vector<unsigned char>& tileData() const;

  const NavMeshConfig& config() const { return config_; }
  int polygonCount() const;
  bool empty() const { return polygonCount() == 0; }
  // The closest point of the mesh within `halfExtents` of p (a box around it).
  std::optional<glm::vec3> nearestPoint(const glm::vec3& p, const glm::vec3& halfExtents = {2, 4, 2}) const;
  // The path between the mesh points nearest `from` and `to`; an unreachable `to` gives a partial
  // path to the reachable point nearest it.
  NavPath findPath(const glm::vec3& from, const glm::vec3& to) const;
  // Every border edge of every polygon, in world space.
  std::vector<NavEdge> openEdges() const;
  // The connected part of the mesh nearest p (as nearestPoint finds it); none when nothing is near.
  std::optional<int> islandNear(const glm::vec3& p, const glm::vec3& halfExtents = {2, 4, 2}) const;

  detail::NavMeshData& data() const { return *data_; }

 private:
  NavMesh() = default;
  NavMeshConfig config_;
  std::unique_ptr<detail::NavMeshData> data_;
};

}  // namespace kb
