/*
 * Turns one collider primitive and an absolute scale into a Bullet shape centred on its own
 * origin. Sizes have a small floor, so a flat or zero-sized primitive still gives a usable shape.
 */
#include "engine/physics/detail/shape_factory.h"

#include <algorithm>

namespace kb::detail {

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, const glm::vec3& scale) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const glm::vec3 h = glm::max(s.halfExtents * scale, glm::vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
      // The margin lies inside the box; keep it small against thin boxes.
      box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(1e-4f, s.radius * std::max({scale.x, scale.y, scale.z})));
    case ColliderShape::Kind::Capsule: {
      const int ax = std::clamp(s.axis, 0, 2);
      // The radius follows the larger of the two scales across the axis, the length the scale
      // along it.
      float rs = 0.0f;
      for (int k = 0; k < 3; ++k)
        if (k != ax) rs = std::max(rs, scale[k]);
      const float r = std::max(1e-4f, s.radius * rs);
      // The height includes both caps: height 2 and radius 0.5 at scale 1 leave a cylinder of 1.
      const float cylinder = s.height * scale[ax] - 2.0f * r;
      if (cylinder <= 1e-4f) return std::make_unique<btSphereShape>(r);
      if (ax == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (ax == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  return std::make_unique<btSphereShape>(0.01f);
}

}  // namespace kb::detail
