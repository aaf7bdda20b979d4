#pragma once
// Internal to engine/nav: the Detour side of NavMesh and NavSystem. Not for game code.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_system.h"

namespace kb::detail {

constexpr unsigned short kWalkFlag = 1;

struct NavMeshData {
  ~NavMeshData() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(nav);
  }
  dtNavMesh* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  int polygons = 0;
  std::vector<unsigned char> tile;  // what Detour was given, kept for baking

  std::vector<int> islands;  // connected part of the mesh, per polygon index

  // Nearest polygon within the half extents, growing them when nothing is found.
  dtPolyRef nearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& out, int grow = 3) const;
  int islandOf(dtPolyRef ref) const;
  // The polygon and point nearest p among those connected to `from`; 0 when none is near.
  dtPolyRef nearestReachable(const glm::vec3& p, dtPolyRef from, glm::vec3& out) const;
  void findIslands();
  // Hands a copy of `tile` to a new Detour mesh and query; throws DataError when Detour refuses it.
  void attach();
};

struct AgentEntry {
  NavAgent* agent = nullptr;
  int index = -1;         // in the crowd; -1 while not placed
  bool moving = false;    // steered by the crowd
  bool approach = false;  // on the last straight leg, moved here (the crowd keeps clear of edges)
  bool hasPath = false;
  NavPathStatus status = NavPathStatus::Invalid;
  glm::vec3 target{0.0f};
  dtPolyRef targetRef = 0;
  float remaining = 0.0f;
  std::uint64_t stamp = ~0ull;
  // Parameters as last given to the crowd.
  float speed = -1, accel = -1, radius = -1, height = -1;
  int quality = -1;
};

}  // namespace kb::detail

namespace kb {

struct NavSystem::Impl {
  ~Impl() { dtFreeCrowd(crowd); }
  dtCrowd* crowd = nullptr;
  std::vector<std::unique_ptr<detail::AgentEntry>> agents;
  bool buildTried = false;

  void resetCrowd(const NavMesh* mesh);
  bool place(detail::AgentEntry& e, const NavMesh& mesh);
  void pushParams(detail::AgentEntry& e);
};

}  // namespace kb
