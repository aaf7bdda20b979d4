#pragma once
// SphereCollider: a sphere of `radius` around `center`; scaled by the object's largest scale.
#include "engine/physics/collider.h"

namespace kb {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  void shapes(std::vector<ColliderShape>& out) const override;
  static void describe(TypeBuilder<SphereCollider>& t);

 private:
  float radius_ = 0.5f;
};

}  // namespace kb
