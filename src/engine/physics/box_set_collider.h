#pragma once
// BoxSetCollider: level geometry as a list of boxes in the object's local space. Entry i of
// `boxCenters`, `boxSizes` and `boxRotations` describes box i; a missing size is 1 m, a missing
// rotation none. The collider's `center` moves the whole set.
#include "engine/physics/collider.h"

namespace kb {

class BoxSetCollider : public Collider {
 public:
  std::vector<glm::vec3> boxCenters() const { return centers_; }
  void setBoxCenters(std::vector<glm::vec3> c);
  std::vector<glm::vec3> boxSizes() const { return sizes_; }
  void setBoxSizes(std::vector<glm::vec3> s);
  std::vector<glm::quat> boxRotations() const { return rotations_; }
  void setBoxRotations(std::vector<glm::quat> r);
  void addBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation = {1, 0, 0, 0});

  void shapes(std::vector<ColliderShape>& out) const override;
  static void describe(TypeBuilder<BoxSetCollider>& t);

 private:
  std::vector<glm::vec3> centers_, sizes_;
  std::vector<glm::quat> rotations_;
};

}  // namespace kb
