/*
 * Supplies what drawing needs from a camera: a view matrix, a projection matrix and a mask of
 * hidden layers. The view matrix starts from viewRotation(), so a shake set in viewOffset reaches
 * the picture while the object's transform stays as it was. The projection replaces unusable clip
 * planes, angles and aspects with workable ones.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"

namespace kb {

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("isMain", &Camera::isMain)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("viewport", &Camera::viewport)
      .field("clearFlags", &Camera::clearFlags)
      .field("clearColor", &Camera::clearColor)
      .field("depth", &Camera::depth)
      .field("hiddenLayers", &Camera::hiddenLayers);
}

std::uint32_t Camera::hiddenLayerBits() const {
  std::uint32_t bits = 0;
  for (int layer : hiddenLayers)
    if (layer >= 0 && layer < 32) bits |= 1u << layer;
  return bits;
}

// Walks the cameras once: an enabled one with isMain wins at once, otherwise the first enabled one
// met serves as the fallback.
Camera* Camera::main() {
  World* w = World::currentOrNull();
  if (!w) return nullptr;
  Camera* fallback = nullptr;
  for (Camera* c : w->findObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->isMain) return c;
    if (!fallback) fallback = c;
  }
  return fallback;
}

glm::quat Camera::viewRotation() const { return transform().rotation() * viewOffset; }

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  glm::mat4 m = glm::mat4_cast(viewRotation());
  // Only rotation and position go in, so a scaled object does not scale the view.
  m[3] = glm::vec4(t.position(), 1.0f);
  return glm::inverse(m);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  if (aspect <= 0.0f) aspect = 1.0f;
  float n = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
  // Compared with the corrected near plane: near 0 and far 0 give 0.0001 and 1.0001, never an
  // empty depth range.
  float f = farClipPlane > n ? farClipPlane : n + 1.0f;
  if (orthographic) {
    float h = orthographicSize;
    return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, n, f);
  }
  float fov = glm::clamp(fieldOfView, 1.0f, 179.0f);
  return glm::perspectiveLH_NO(glm::radians(fov), aspect, n, f);
}

}  // namespace kb
