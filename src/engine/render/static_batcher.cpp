/*
 * Bakes static mesh renderers into one world-space vertex and index array. An update first folds
 * its inputs into a signature and stops there if it equals the last one. Otherwise it refills both
 * arrays, shadow casters first, from meshes cached by key.
 */
#include "engine/render/static_batcher.h"

#include <cstring>

#include "engine/core/scene_object.h"
#include "engine/render/frame_collector.h"
#include "engine/render/mesh_renderer.h"

namespace kb {
namespace {
// The result depends on order, so a reordered renderer list also causes a rebuild.
inline std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
// Uses the bit pattern, so 0.0 and -0.0 count as different.
inline std::uint64_t bitsOf(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
}  // namespace

std::uint64_t StaticBatcher::signatureOf(const std::vector<const MeshRenderer*>& renderers) {
  std::uint64_t h = renderers.size();
  for (const MeshRenderer* r : renderers) {
    h = mix(h, reinterpret_cast<std::uintptr_t>(r));
    h = mix(h, r->transform().changeStamp());
    h = mix(h, static_cast<std::uint64_t>(r->mesh) | (static_cast<std::uint64_t>(r->material.surface) << 8) |
                   (static_cast<std::uint64_t>(r->castShadows) << 16));
    for (int i = 0; i < 3; ++i) h = mix(h, bitsOf(r->size[i]));
    for (int i = 0; i < 4; ++i) h = mix(h, bitsOf(r->material.color[i]));
  }
  return h;
}

const MeshData& StaticBatcher::mesh(int key) {
  auto it = meshes_.find(key);
  if (it == meshes_.end())
    it = meshes_.emplace(key, MeshBuilder::build(FrameCollector::kindOfKey(key), FrameCollector::aspectOfKey(key)))
             .first;
  return it->second;
}

void StaticBatcher::append(const MeshRenderer& r) {
  const MeshData& m = mesh(FrameCollector::meshKey(r.mesh, r.size));
  glm::mat4 model = FrameCollector::modelMatrix(r);
  // Keeps normals perpendicular under uneven scale.
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
  // Read before the vertices are added: with 24 already stored, mesh index 3 becomes 27.
  auto base = static_cast<std::uint32_t>(vertices_.size());
  glm::vec4 params(static_cast<float>(r.material.surface), 0, 0, 0);
  for (const MeshVertex& v : m.vertices)
    vertices_.push_back(
        {glm::vec3(model * glm::vec4(v.position, 1.0f)), glm::normalize(nm * v.normal), r.material.color, params});
  for (std::uint32_t i : m.indices) indices_.push_back(base + i);
}

bool StaticBatcher::update(const std::vector<const MeshRenderer*>& renderers) {
  std::uint64_t sig = signatureOf(renderers);
  // built_ is needed because an empty list also hashes to 0, the initial signature.
  if (built_ && sig == signature_) return false;
  built_ = true;
  signature_ = sig;
  ++rebuilds_;
  vertices_.clear();
  indices_.clear();
  for (const MeshRenderer* r : renderers)
    if (r->castShadows) append(*r);
  // Must be read between the two passes.
  shadowIndexCount_ = indices_.size();
  for (const MeshRenderer* r : renderers)
    if (!r->castShadows) append(*r);
  return true;
}

}  // namespace kb
