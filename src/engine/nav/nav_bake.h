#pragma once
// NavBake: navigation meshes baked ahead of time. The tools build each level's mesh at build time
// and write its Detour tile to a file under data/navmesh/, stamped with a key: a hash of the
// level's navigation geometry, its build settings and the build code's version. A level's load
// reads its file and uses it when the key matches; a missing, stale or damaged file says why,
// and the caller builds the mesh as before (the same mesh, so paths do not change).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_config.h"

namespace kb {

struct NavBake {
  // Raised whenever NavMesh::build would make another mesh from the same geometry and settings.
  static constexpr std::uint32_t kBuildVersion = 1;

  static std::uint64_t keyOf(const NavGeometry& geometry, const NavMeshConfig& config);
  // Writes the mesh with its key; false with `why` when the file cannot be written.
  static bool write(const std::string& path, std::uint64_t key, const NavMesh& mesh, std::string& why);
  // The mesh baked in `path` for exactly this key; else null and `why` says what was wrong
  // ("missing", "stale: ...", "damaged: ...").
  static std::unique_ptr<NavMesh> read(const std::string& path, std::uint64_t key, const NavMeshConfig& config,
                                       std::string& why);
};

}  // namespace kb
