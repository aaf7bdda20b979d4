#pragma once
// Internal to engine/physics: Bullet shapes from collider primitives.
#include <btBulletCollisionCommon.h>

#include <memory>

#include "engine/physics/collider_shape.h"

namespace kb::detail {

// The primitive at the given (absolute) scale of its object; `rotation` and `center` are left to
// the caller's placement.
std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, const glm::vec3& scale);

}  // namespace kb::detail
