/*
 * Describes itself as one box shape and reports each size change through shapeChanged().
 */
#include "engine/physics/box_collider.h"

#include "engine/core/type_registry.h"

namespace kb {

void BoxCollider::setSize(glm::vec3 s) {
  size_ = glm::abs(s);
  shapeChanged();
}

void BoxCollider::shapes(std::vector<ColliderShape>& out) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center();
  // Shapes use half sizes: a size of 2 becomes 1.
  s.halfExtents = size_ * 0.5f;
  out.push_back(s);
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  t.property("size", &BoxCollider::size, &BoxCollider::setSize);
}

}  // namespace kb
