#pragma once
// StaticBatcher: merges every static mesh renderer into one vertex array in world space, so that
// static level geometry costs one draw call however many pieces it has. The merged array is
// rebuilt only when the set of static renderers, or one of their poses or materials, changes
// (tracked by a signature over renderer, transform change stamp, mesh, size and material).
#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh_builder.h"

namespace kb {

class MeshRenderer;

struct BatchVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 color;
  glm::vec4 params;
};

class StaticBatcher {
 public:
  // Returns true when the merged arrays changed (and must be uploaded again).
  bool update(const std::vector<const MeshRenderer*>& renderers);
  const std::vector<BatchVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  // Triangles of renderers that cast shadows come first: [0, shadowIndexCount()).
  std::size_t shadowIndexCount() const { return shadowIndexCount_; }
  std::uint64_t signature() const { return signature_; }
  int rebuildCount() const { return rebuilds_; }

 private:
  static std::uint64_t signatureOf(const std::vector<const MeshRenderer*>& renderers);
  void append(const MeshRenderer& r);
  const MeshData& mesh(int key);

  std::vector<BatchVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::size_t shadowIndexCount_ = 0;
  std::uint64_t signature_ = 0;
  bool built_ = false;
  int rebuilds_ = 0;
  std::map<int, MeshData> meshes_;
};

}  // namespace kb
