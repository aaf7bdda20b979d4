/*
 * Stores the capsule's dimensions and axis and emits them as a single shape. Each setter reports
 * the change, and signs of lengths are dropped.
 */
#include "engine/physics/capsule_collider.h"

#include <cmath>

#include "engine/core/type_registry.h"

namespace kb {

void CapsuleCollider::setRadius(float r) {
  radius_ = std::abs(r);
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  // Not checked against the radius; Collider::bounds() treats a height below the diameter as a
  // sphere.
  height_ = std::abs(h);
  shapeChanged();
}

void CapsuleCollider::setAxis(CapsuleAxis a) {
  axis_ = a;
  shapeChanged();
}

void CapsuleCollider::shapes(std::vector<ColliderShape>& out) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center();
  s.radius = radius_;
  s.height = height_;
  // Relies on the enum values matching the shape's axis index, X = 0 to Z = 2.
  s.axis = static_cast<int>(axis_);
  out.push_back(s);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  t.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
      .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
      .property("axis", &CapsuleCollider::axis, &CapsuleCollider::setAxis);
}

}  // namespace kb
