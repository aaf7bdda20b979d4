/*
 * Binds the component's members to text names; color and surface go through accessors because they
 * live inside material, not on the component itself.
 */
#include "engine/render/mesh_renderer.h"

namespace kb {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh)
      .field("size", &MeshRenderer::size)
      .property("color", &MeshRenderer::color, &MeshRenderer::setColor)
      .property("surface", &MeshRenderer::surface, &MeshRenderer::setSurface)
      .field("isStatic", &MeshRenderer::isStatic)
      .field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace kb
