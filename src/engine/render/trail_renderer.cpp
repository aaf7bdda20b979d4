/*
 * Keeps the object's recent path as a queue of timed points, oldest first. Each late update drops
 * expired points, then moves the newest point or adds another. Slow movement therefore doesn't
 * store a point per frame.
 */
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
  // Without a world there is no clock, so trimming waits for lateUpdate.
  if (World* w = object().world()) trim(w->time());
}

void TrailRenderer::onEnable() { clear(); }

void TrailRenderer::trim(double now) {
  while (!points_.empty() && now - points_.front().time > time_) points_.pop_front();
  // A temporary head needs a point before it; this protects the size() - 2 lookup in lateUpdate.
  if (points_.size() < 2) headIsTemporary_ = false;
}

void TrailRenderer::lateUpdate() {
  double now = world().time();
  trim(now);
  if (!emitting) return;
  glm::vec3 p = transform().position();
  if (points_.empty()) {
    points_.push_back({p, now});
    return;
  }
  if (headIsTemporary_) {
    // The newest point follows the object until it is far enough from the one before it to stay.
    points_.back() = {p, now};
    if (glm::distance(points_[points_.size() - 2].position, p) >= minVertexDistance) headIsTemporary_ = false;
    return;
  }
  if (glm::distance(points_.back().position, p) < 1e-6f) return;  // resting: the trail fades away
  points_.push_back({p, now});
  // With a spacing of 0.05, a step of 0.03 leaves the point movable; 0.06 fixes it at once.
  headIsTemporary_ = glm::distance(points_[points_.size() - 2].position, p) < minVertexDistance;
}

}  // namespace kb
