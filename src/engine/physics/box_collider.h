#pragma once
// BoxCollider: a box of `size` around `center`, in the object's axes.
#include "engine/physics/collider.h"

namespace kb {

class BoxCollider : public Collider {
 public:
  glm::vec3 size() const { return size_; }
  void setSize(glm::vec3 s);
  void shapes(std::vector<ColliderShape>& out) const override;
  static void describe(TypeBuilder<BoxCollider>& t);

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace kb
