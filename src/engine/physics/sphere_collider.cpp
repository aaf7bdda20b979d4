/*
 * Supplies the collision shape of a sphere: shapes() appends one entry built from the current
 * centre and radius, and setRadius() reports each change through shapeChanged().
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

#include "engine/core/type_registry.h"

namespace kb {

void SphereCollider::setRadius(float r) {
  // The sign is dropped, so -2 is stored as 2 and the radius is never below zero.
  radius_ = std::abs(r);
  shapeChanged();
}

void SphereCollider::shapes(std::vector<ColliderShape>& out) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center();
  s.radius = radius_;
  out.push_back(s);
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  t.property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

}  // namespace kb
