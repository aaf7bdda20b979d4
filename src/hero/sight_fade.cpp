#include "hero/sight_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace {

// Whether `p` lies inside the unit primitive of `kind` (centred on the origin, 1 m across and high;
// a cone's base at y = -0.5).
bool inside(kb::MeshKind kind, const glm::vec3& p) {
  if (std::abs(p.x) > 0.5f || std::abs(p.y) > 0.5f || std::abs(p.z) > 0.5f) return false;
  const float across = p.x * p.x + p.z * p.z;
  switch (kind) {
    case kb::MeshKind::Sphere:
      return glm::dot(p, p) <= 0.25f;
    case kb::MeshKind::Cylinder:
    case kb::MeshKind::Capsule:
      return across <= 0.25f;
    case kb::MeshKind::Cone: {
      const float r = 0.5f * (0.5f - p.y);
      return across <= r * r;
    }
    default:
      return true;
  }
}

// Whether the segment from p to q meets the primitive, looked at every few centimetres of the
// primitive's own size (a crown's shapes are metres across, so nothing that hides the hero slips by).
bool segmentMeets(kb::MeshKind kind, const glm::vec3& p, const glm::vec3& q) {
  const int samples = std::clamp(static_cast<int>(glm::length(q - p) / 0.02f), 1, 400);
  for (int i = 0; i <= samples; ++i)
    if (inside(kind, p + (q - p) * (static_cast<float>(i) / static_cast<float>(samples)))) return true;
  return false;
}

}  // namespace

const std::vector<kb::MeshRenderer*>& SightFade::shapes() const {
  const std::uint64_t version = world().structureVersion();
  if (version != shapesVersion_) {
    shapesVersion_ = version;
    shapes_ = object().getComponentsInChildren<kb::MeshRenderer>(false);
    reach_ = 0.0f;
    const glm::vec3 origin = transform().position();
    for (kb::MeshRenderer* r : shapes_) {
      const glm::vec3 half = r->size * r->transform().lossyScale() * 0.5f;
      reach_ = std::max(reach_, glm::length(r->transform().position() - origin) + glm::length(half));
    }
  }
  return shapes_;
}

bool SightFade::crosses(const glm::vec3& a, const glm::vec3& b) const {
  for (kb::MeshRenderer* r : shapes()) {
    if (!r->enabled() || r->mesh == kb::MeshKind::Plane) continue;
    const glm::vec3 size = glm::max(r->size, glm::vec3(1e-4f));
    // Into the unit primitive's space: the object's inverse transform, then the mesh's size.
    const glm::mat4 toLocal = r->transform().worldToLocal();
    const glm::vec3 p = glm::vec3(toLocal * glm::vec4(a, 1.0f)) / size;
    const glm::vec3 q = glm::vec3(toLocal * glm::vec4(b, 1.0f)) / size;
    if (segmentMeets(r->mesh, p, q)) return true;
  }
  return false;
}

float SightFade::reach() const {
  shapes();
  return reach_;
}

void SightFade::ease(bool inTheWay, float dt) {
  const float target = inTheWay ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
  if (opacity_ == target) return;
  const float step = fadeTime > 0.0f ? dt / fadeTime : 1.0f;
  opacity_ = opacity_ < target ? std::min(target, opacity_ + step) : std::max(target, opacity_ - step);
  apply();
}

void SightFade::apply() {
  for (kb::MeshRenderer* r : object().getComponentsInChildren<kb::MeshRenderer>(true)) {
    auto it = own_.find(r);
    if (it == own_.end()) it = own_.emplace(r, r->color().a).first;
    glm::vec4 c = r->color();
    c.a = it->second * opacity_;
    r->setColor(c);
  }
  // Whole again: each shape has its own opacity back, and a static one rejoins its batch.
  if (opacity_ >= 1.0f) own_.clear();
}

void SightFade::onDisable() {
  if (opacity_ >= 1.0f) return;
  opacity_ = 1.0f;
  apply();
}

void SightFade::describe(kb::TypeBuilder<SightFade>& t) {
  t.field("alpha", &SightFade::alpha).field("fadeTime", &SightFade::fadeTime);
}
