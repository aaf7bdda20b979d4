/*
 * Keeps three parallel lists and emits one box shape per centre, so the centres alone decide how
 * many boxes exist. The lists may differ in length, since each setter replaces just one.
 */
#include "engine/physics/box_set_collider.h"

#include "engine/core/type_registry.h"

namespace kb {

void BoxSetCollider::setBoxCenters(std::vector<glm::vec3> c) {
  centers_ = std::move(c);
  shapeChanged();
}

void BoxSetCollider::setBoxSizes(std::vector<glm::vec3> s) {
  // Negative sizes are mirrored to positive ones, as in addBox().
  for (glm::vec3& v : s) v = glm::abs(v);
  sizes_ = std::move(s);
  shapeChanged();
}

void BoxSetCollider::setBoxRotations(std::vector<glm::quat> r) {
  rotations_ = std::move(r);
  shapeChanged();
}

void BoxSetCollider::addBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation) {
  // Levels the lists before appending, so the new entries share one index. With three centres and
  // one size, two 1 m sizes are added first; surplus entries are cut.
  sizes_.resize(centers_.size(), glm::vec3(1.0f));
  rotations_.resize(centers_.size(), glm::quat(1, 0, 0, 0));
  centers_.push_back(center);
  sizes_.push_back(glm::abs(size));
  rotations_.push_back(rotation);
  shapeChanged();
}

void BoxSetCollider::shapes(std::vector<ColliderShape>& out) const {
  for (std::size_t i = 0; i < centers_.size(); ++i) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center() + centers_[i];
    s.halfExtents = (i < sizes_.size() ? sizes_[i] : glm::vec3(1.0f)) * 0.5f;
    // Normalised here because the setters store rotations as given.
    s.rotation = i < rotations_.size() ? glm::normalize(rotations_[i]) : glm::quat(1, 0, 0, 0);
    out.push_back(s);
  }
}

void BoxSetCollider::describe(TypeBuilder<BoxSetCollider>& t) {
  t.property("boxCenters", &BoxSetCollider::boxCenters, &BoxSetCollider::setBoxCenters)
      .property("boxSizes", &BoxSetCollider::boxSizes, &BoxSetCollider::setBoxSizes)
      .property("boxRotations", &BoxSetCollider::boxRotations, &BoxSetCollider::setBoxRotations);
}

}  // namespace kb
