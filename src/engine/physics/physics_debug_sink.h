#pragma once
// PhysicsDebugSink: receives the wireframe of every collider and joint from
// PhysicsWorld::debugDraw, for a renderer to draw as lines.
#include <glm/glm.hpp>

namespace kb {

class PhysicsDebugSink {
 public:
  virtual ~PhysicsDebugSink() = default;
  // World-space segment; colour components 0..1.
  virtual void drawLine(const glm::vec3& from, const glm::vec3& to, const glm::vec3& colour) = 0;
};

}  // namespace kb
