#pragma once
// CapsuleCollider: a capsule around `center` along `axis`; `height` is end to end, caps included
// (a height below twice the radius gives a sphere).
#include "engine/physics/collider.h"

namespace kb {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  CapsuleAxis axis() const { return axis_; }
  void setAxis(CapsuleAxis a);
  void shapes(std::vector<ColliderShape>& out) const override;
  static void describe(TypeBuilder<CapsuleCollider>& t);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleAxis axis_ = CapsuleAxis::Y;
};

}  // namespace kb
