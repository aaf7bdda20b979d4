#pragma once
// TrailRenderer: a ribbon that follows its object, as long as the object's path of the last
// `time` seconds of game time. The ribbon faces the drawing camera; its width and colour blend
// from the head (start) to the tail (end). Points are sampled once per frame, after the late
// step; setting `time` shorter drops the older part of the ribbon at once.
#include <deque>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class TrailRenderer : public Behaviour {
 public:
  struct Point {
    glm::vec3 position;
    double time;  // game time at which the object was there
  };

  float startWidth = 0.25f;
  float endWidth = 0.0f;
  glm::vec4 startColor{1.0f, 1.0f, 1.0f, 0.9f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.05f;  // metres moved before a new point is kept
  bool emitting = true;             // off: no new points; the ribbon shrinks away

  static void describe(TypeBuilder<TrailRenderer>& t);

  // Length of the trail in seconds of game time (never negative).
  float time() const { return time_; }
  void setTime(float seconds);
  void clear() {
    points_.clear();
    headIsTemporary_ = false;
  }

  void onEnable() override;
  void lateUpdate() override;

  // Points from the oldest to the newest, none older than `time` before `now`.
  const std::deque<Point>& points() const { return points_; }

 private:
  void trim(double now);
  float time_ = 0.5f;
  bool headIsTemporary_ = false;  // the newest point still follows the object
  std::deque<Point> points_;
};

}  // namespace kb
