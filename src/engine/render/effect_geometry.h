#pragma once
// EffectGeometry: camera-facing triangles for particles, trails and world bars, built on the CPU
// for one camera. Blended triangles (ribbons, bars, blood, dust) and additive ones (glow, sparkle,
// flame) are kept apart because they are drawn with different blending.
#include <vector>

#include <glm/glm.hpp>

namespace kb {

class ParticleBurst;
class TrailRenderer;
class WorldBar;

struct EffectVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
  float shape;  // 0 flat, 1 soft disc, 2 star, 3 ring (see the effect fragment shader)
};

class EffectGeometry {
 public:
  void clear();
  // The camera's position and its right and up axes in world space.
  void setCamera(const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up);

  void addParticles(const ParticleBurst& burst);
  void addTrail(const TrailRenderer& trail, double now);
  void addBar(const WorldBar& bar);

  const std::vector<EffectVertex>& blended() const { return blended_; }
  const std::vector<EffectVertex>& additive() const { return additive_; }

 private:
  // A quad from where a particle was a moment ago to where it is, `width` across, facing the eye.
  void streak(std::vector<EffectVertex>& out, const glm::vec3& head, const glm::vec3& velocity, float width,
              const glm::vec4& color);
  void sprite(std::vector<EffectVertex>& out, const glm::vec3& c, float size, const glm::vec4& color, float shape,
              float angle = 0.0f);
  void quad(std::vector<EffectVertex>& out, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
            const glm::vec3& d, const glm::vec4& ca, const glm::vec4& cb, float shape);

  glm::vec3 eye_{0.0f}, right_{1, 0, 0}, up_{0, 1, 0};
  std::vector<EffectVertex> blended_, additive_;
  std::vector<glm::vec3> sides_;  // scratch for ribbons
};

}  // namespace kb
