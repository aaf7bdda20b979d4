#pragma once
// SightFade: scenery the hero camera sees through, such as a tree's crown. The camera's wall check
// stops at what has a collider (a trunk); the leaves have none, so the camera may end up behind
// them or inside them. While the line from the camera to the hero passes through one of the
// shapes drawn below this object, every one of them fades towards `alpha`, as the hero's own body
// fades when the camera comes near him; once the line is clear they come back whole. The hero
// camera asks (HeroCamera::fadeScenery) each frame it places itself behind the hero.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace kb {
class MeshRenderer;
template <class T>
class TypeBuilder;
}  // namespace kb

class SightFade : public kb::Behaviour {
 public:
  float alpha = 0.3f;      // its opacity while it stands in the way
  float fadeTime = 0.25f;  // seconds from whole to faded, and back

  // Whether the segment from `a` to `b` passes through one of the drawn shapes below this object
  // (each renderer's primitive as drawn, scaled and turned as its object is).
  bool crosses(const glm::vec3& a, const glm::vec3& b) const;
  // One frame's easing towards faded (in the way) or whole, applied to every shape's opacity.
  void ease(bool inTheWay, float dt);
  float opacity() const { return opacity_; }
  // A bound on the distance from the object's origin to any of its shapes (m).
  float reach() const;

  void onDisable() override;  // leaves the shapes whole

  static void describe(kb::TypeBuilder<SightFade>& t);

 private:
  void apply();
  // The drawn shapes below this object, and their reach, looked up again only once the world's
  // objects have changed (the camera asks every frame).
  const std::vector<kb::MeshRenderer*>& shapes() const;

  float opacity_ = 1.0f;
  mutable std::vector<kb::MeshRenderer*> shapes_;
  mutable float reach_ = 0.0f;
  mutable std::uint64_t shapesVersion_ = ~std::uint64_t(0);
  // Each shape's own opacity, kept while faded.
  std::unordered_map<kb::MeshRenderer*, float> own_;
};
