/*
 * Builds the triangles of particles, trails and bars for one camera, as plain vertex lists with
 * six vertices to a quad. A pass starts with clear() and setCamera(), since the add methods orient
 * their shapes by the stored eye and axes. Each add method works out corners, colours and a shape
 * number, and quad() appends them to the list chosen by the caller. Glowing particle kinds go to
 * the additive list; blood, dust, trails and bars go to the blended one.
 */
#include "engine/render/effect_geometry.h"

#include "engine/core/scene_object.h"

#include <algorithm>
#include <cmath>

#include "engine/render/particle_burst.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_bar.h"

namespace kb {

void EffectGeometry::clear() {
  blended_.clear();
  additive_.clear();
}

void EffectGeometry::setCamera(const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up) {
  eye_ = eye;
  right_ = right;
  up_ = up;
}

void EffectGeometry::quad(std::vector<EffectVertex>& out, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                          const glm::vec3& d, const glm::vec4& ca, const glm::vec4& cb, float shape) {
  // a-b the first edge (colour ca), d-c the second (colour cb); uv spans the unit square.
  EffectVertex va{a, {0, 0}, ca, shape}, vb{b, {1, 0}, ca, shape}, vc{c, {1, 1}, cb, shape}, vd{d, {0, 1}, cb, shape};
  // The triangles a-b-c and a-c-d share the diagonal a-c, so callers must pass the corners in
  // order round the outline.
  out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

void EffectGeometry::sprite(std::vector<EffectVertex>& out, const glm::vec3& c, float size, const glm::vec4& color,
                            float shape, float angle) {
  float h = size * 0.5f;
  float ca = std::cos(angle), sa = std::sin(angle);
  // The two axes turn together by `angle` radians in the picture plane and stay at right angles;
  // at angle 0 they are the camera's own right and up.
  glm::vec3 r = (right_ * ca + up_ * sa) * h;
  glm::vec3 u = (up_ * ca - right_ * sa) * h;
  quad(out, c - r - u, c + r - u, c + r + u, c - r + u, color, color, shape);
}

void EffectGeometry::streak(std::vector<EffectVertex>& out, const glm::vec3& head, const glm::vec3& velocity,
                            float width, const glm::vec4& color) {
  // The tail lies where the particle was kStreakTime ago, and fades out towards it.
  constexpr float kStreakTime = 0.03f;
  const glm::vec3 tail = head - velocity * kStreakTime;
  const glm::vec3 along = head - tail;
  // At right angles to both the flight and the line to the eye, which turns the flat side of the
  // streak to the camera.
  glm::vec3 side = glm::cross(along, eye_ - head);
  const float len = glm::length(side);
  // A slow particle has hardly any tail, and one flying straight at the eye has no usable side
  // vector, so both become a soft disc. At width 0.04 the limit is a tail of 0.02, a speed of
  // about 0.67 per second.
  if (glm::length(along) < width * 0.5f || len < 1e-8f) {
    sprite(out, head, width * 1.5f, color, 1.0f);
    return;
  }
  side *= width * 0.5f / len;
  const glm::vec4 faded(glm::vec3(color), 0.0f);
  // The tail corners come first so that the transparent colour falls on that edge.
  quad(out, tail - side, tail + side, head + side, head - side, faded, color, 0.0f);
}

void EffectGeometry::addParticles(const ParticleBurst& burst) {
  const glm::vec4 base = burst.color;
  for (const ParticleBurst::Particle& p : burst.particles()) {
    // The share of its life the particle has used, 0 to 1; the floor on the lifetime prevents a
    // division by zero.
    float t = std::clamp(p.age / std::max(p.lifetime, 1e-3f), 0.0f, 1.0f);
    // Stays at 1 until 60% of the life, then falls evenly to 0: at t = 0.8 it is 0.5.
    float fadeOut = 1.0f - std::clamp((t - 0.6f) / 0.4f, 0.0f, 1.0f);
    glm::vec4 c = base;
    float size = p.size;
    switch (burst.kind) {
      case ParticleKind::Blood:
        c = glm::vec4(glm::vec3(base) * (1.0f - 0.4f * t), base.a * fadeOut);
        sprite(blended_, p.position, size, c, 1.0f);
        break;
      case ParticleKind::Dust:
        c.a = base.a * 0.7f * (1.0f - t);
        // The angle depends on the lifetime alone, so a puff keeps its turn while it grows to 2.8
        // times its size.
        sprite(blended_, p.position, size * (1.0f + 1.8f * t), c, 1.0f, p.lifetime * 7.0f);
        break;
      case ParticleKind::ShieldGlow:
        c.a = base.a * (1.0f - t);
        // Grows from 0.6 to 2.2 times its size and changes from a disc to a ring at half its life.
        sprite(additive_, p.position, size * (0.6f + 1.6f * t), c, t < 0.5f ? 1.0f : 3.0f);
        break;
      case ParticleKind::Sparkle:
        // The sine makes the brightness swing between 0.3 and 1; the lifetime shifts its phase, so
        // sparkles of different lifetimes do not blink in step.
        c.a = base.a * fadeOut * (0.65f + 0.35f * std::sin(p.age * 28.0f + p.lifetime * 50.0f));
        sprite(additive_, p.position, size, c, 2.0f, p.age * 2.0f);
        break;
      case ParticleKind::Spark: {
        // White hot at first, cooling to the burst's colour; a streak along its flight.
        const glm::vec3 hot(1.0f, 0.97f, 0.88f);
        c = glm::vec4(glm::mix(hot, glm::vec3(base), std::min(t * 1.5f, 1.0f)), base.a * (1.0f - t));
        streak(additive_, p.position, p.velocity, size, c);
        break;
      }
      case ParticleKind::Flame: {
        glm::vec3 hot(1.0f, 0.92f, 0.6f);
        // The burst's own colour is reached at t = 0.625, while the size shrinks to 40% by the
        // end.
        c = glm::vec4(glm::mix(hot, glm::vec3(base), std::min(t * 1.6f, 1.0f)), base.a * (1.0f - t));
        sprite(additive_, p.position, size * (1.0f - 0.6f * t), c, 1.0f);
        break;
      }
    }
  }
}

void EffectGeometry::addTrail(const TrailRenderer& trail, double now) {
  const auto& pts = trail.points();
  if (pts.size() < 2 || trail.time() <= 0.0f) return;
  auto widthAt = [&](double tp) {
    // Age 0 is a point made now and age 1 one that is trail.time() old. With a time of 0.5 and
    // widths from 0.2 to 0, a point 0.25 old is 0.1 wide.
    float age = static_cast<float>(std::clamp((now - tp) / trail.time(), 0.0, 1.0));
    return std::pair<float, glm::vec4>(trail.startWidth + (trail.endWidth - trail.startWidth) * age,
                                       glm::mix(trail.startColor, trail.endColor, age));
  };
  // One side vector per point (from its neighbours), so that neighbouring quads share their edge
  // and the ribbon has neither gaps nor doubled seams.
  const std::size_t n = pts.size();
  sides_.assign(n, glm::vec3(0.0f));
  for (std::size_t i = 0; i < n; ++i) {
    // The direction runs from the previous point to the next; an end point stands in for its own
    // absent neighbour.
    glm::vec3 t = pts[std::min(i + 1, n - 1)].position - pts[i > 0 ? i - 1 : 0].position;
    glm::vec3 side = glm::cross(t, eye_ - pts[i].position);
    float len = glm::length(side);
    // Where points coincide or the ribbon runs straight at the eye, the previous side is reused;
    // zero marks a point that has none to inherit.
    sides_[i] = len > 1e-8f ? side / len : (i > 0 ? sides_[i - 1] : glm::vec3(0.0f));
  }
  for (std::size_t i = 1; i < n; ++i) {
    if (glm::dot(sides_[i], sides_[i]) == 0.0f || glm::dot(sides_[i - 1], sides_[i - 1]) == 0.0f) continue;
    const glm::vec3 a = pts[i - 1].position, b = pts[i].position;
    auto [wa, ca] = widthAt(pts[i - 1].time);
    auto [wb, cb] = widthAt(pts[i].time);
    glm::vec3 sa = sides_[i - 1] * (wa * 0.5f), sb = sides_[i] * (wb * 0.5f);
    quad(blended_, a - sa, a + sa, b + sb, b - sb, ca, cb, 0.0f);
  }
}

void EffectGeometry::addBar(const WorldBar& bar) {
  glm::vec3 centre = bar.transform().position() + bar.offset;
  glm::vec3 r = right_ * (bar.size.x * 0.5f);
  glm::vec3 u = up_ * (bar.size.y * 0.5f);
  // A slightly larger dark frame, then the fill from the left edge.
  glm::vec3 fr = right_ * (bar.size.x * 0.5f + 0.02f), fu = up_ * (bar.size.y * 0.5f + 0.02f);
  quad(blended_, centre - fr - fu, centre + fr - fu, centre + fr + fu, centre - fr + fu, bar.backColor, bar.backColor,
       0.0f);
  float v = bar.shownValue();
  // An empty bar still shows its frame.
  if (v <= 0.0f) return;
  // Nudge the fill towards the camera so it never fights the frame for depth.
  glm::vec3 toEye = eye_ - centre;
  float d = glm::length(toEye);
  glm::vec3 lift = d > 1e-4f ? toEye / d * 0.01f : glm::vec3(0.0f);
  glm::vec3 left = centre - r + lift;
  // r is half the bar's width, hence the 2: a bar 1 wide at value 0.25 is filled for 0.25 from its
  // left edge.
  glm::vec3 right = left + r * (2.0f * v);
  quad(blended_, left - u, right - u, right + u, left + u, bar.fillColor, bar.fillColor, 0.0f);
}

}  // namespace kb
