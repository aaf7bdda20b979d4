#include "engine/render/trail_renderer.h"

#include "engine/core/world.h"

namespace kb {

void TrailRenderer::describe(TypeBuilder<TrailRenderer>& t) {
  t.property("time", &TrailRenderer::time, &TrailRenderer::setTime)
      .field("startWidth", &TrailRenderer::startWidth)
      .field("endWidth", &TrailRenderer::endWidth)
      .field("startColor", &TrailRenderer::startColor)
      .field("endColor", &TrailRenderer::endColor)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("emitting", &TrailRenderer::emitting);
}

void TrailRenderer::setTime(float seconds) {
  time_ = seconds < 0.0f ? 0.0f : seconds;
  if (World* w = object().world()) trim(w->time());
}

void TrailRenderer::onEnable() { points_.clear(); }

void TrailRenderer::trim(double now) {
  while (!points_.empty() && now - points_.front().time > time_) points_.pop_front();
}

void TrailRenderer::lateUpdate() {
  double now = world().time();
  trim(now);
  if (!emitting) return;
  glm::vec3 p = transform().position();
  if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) {
    points_.push_back({p, now});
  } else {
    // Not moved far enough: keep the newest point where the object is now, still timed from when
    // the object arrived near it, so a resting object's trail fades away.
    points_.back().position = p;
  }
}

}  // namespace kb
