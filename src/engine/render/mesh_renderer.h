#pragma once
// MeshRenderer: draws one primitive mesh with a material on its object. Switching the renderer
// off (setEnabled(false)) hides it; the object and its other components stay as they are.
//
// The mesh is the unit primitive of `mesh` scaled by `size` and then by the object's transform.
// Unit primitives are centred on the object: a box of 1 m, a sphere, cylinder or capsule of 1 m
// diameter and 1 m height, a cone with its 1 m base at y = -0.5, a 1 m plane facing +y.
// Static renderers (`isStatic`) are merged into shared batches: moving them after the first frame
// is allowed but rebuilds their batch.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

enum class MeshKind : std::uint8_t { Box, Capsule, Sphere, Cylinder, Cone, Plane };
// Procedural surfaces drawn in the shader on top of the material colour.
enum class SurfaceKind : std::uint8_t { Plain, Stone, Wood, Grass, Water, Cloth, Metal, Glow };

struct Material {
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  SurfaceKind surface = SurfaceKind::Plain;
};

class MeshRenderer : public Behaviour {
 public:
  MeshKind mesh = MeshKind::Box;
  glm::vec3 size{1.0f};
  Material material;
  bool isStatic = false;
  bool castShadows = true;

  static void describe(TypeBuilder<MeshRenderer>& t);

  const glm::vec4& color() const { return material.color; }
  void setColor(const glm::vec4& c) { material.color = c; }
  SurfaceKind surface() const { return material.surface; }
  void setSurface(SurfaceKind s) { material.surface = s; }
};

}  // namespace kb
