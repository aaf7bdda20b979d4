#pragma once
// MeshBuilder: the unit primitives of MeshRenderer as triangle lists (see mesh_renderer.h for
// their sizes), plus the water grid. Counter-clockwise front faces seen from outside.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh_renderer.h"

namespace kb {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

class MeshBuilder {
 public:
  // `aspect` matters only for capsules: height / diameter of the capsule (>= 1); the mesh keeps
  // round caps when scaled by (d, d * aspect, d).
  // `coarse`: round primitives with about a third of the triangles (the low graphics quality).
  static MeshData build(MeshKind kind, float aspect = 2.0f, bool coarse = false);
  static MeshData box();
  static MeshData sphere(int slices = 16, int stacks = 10);
  static MeshData cylinder(int slices = 24);
  static MeshData cone(int slices = 20);
  static MeshData capsule(float aspect, int slices = 12, int capStacks = 4);
  static MeshData plane();
  // An n×n cell grid on y = 0 spanning [-0.5, 0.5] in x and z.
  static MeshData grid(int n);
};

}  // namespace kb
