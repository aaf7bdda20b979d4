// HeroCamera: keeping the camera out of the hero, in third person and orbit.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/anim/bone.h"
#include "engine/anim/skeleton.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "hero/hero_camera.h"
#include "hero/sight_fade.h"

namespace {
// The hero's ragdoll bones.
constexpr int kBoneLayer = 8;

bool isCharacterTag(std::string_view tag) {
  return tag == "Player" || tag == "Enemy" || tag == "Civillion" || tag == "Weapon";
}
}  // namespace

bool HeroCamera::blocksView(const kb::Collider& collider) {
  if (collider.object().layer() == kBoneLayer) return false;
  // A guard's hand collider rides his body: the whole hierarchy up to the character counts.
  for (const kb::SceneObject* o = &collider.object(); o; o = o->parent())
    if (isCharacterTag(o->tag()) || o->getComponent<kb::Skeleton>()) return false;
  return true;
}

float HeroCamera::bodyAlpha(float gap, float clearance, float fadeFrom, float nearest) {
  if (gap >= fadeFrom) return 1.0f;
  if (gap <= clearance || fadeFrom <= clearance) return nearest;
  const float t = (gap - clearance) / (fadeFrom - clearance);
  return nearest + (1.0f - nearest) * t;
}

glm::vec3 HeroCamera::headCentre() const {
  if (headBone) {
    if (const auto* bone = headBone->object().getComponent<kb::Bone>())
      if (bone->shape != kb::BoneShape::None) return headBone->transformPoint(bone->offset);
    return headBone->position();
  }
  return hero->position() + glm::vec3(0.0f, heroHeight / 1.2f, 0.0f);
}

float HeroCamera::openDistance(const glm::vec3& pivot, const glm::vec3& fwd, float distance) const {
  if (distance <= 0.0f || !kb::PhysicsWorld::of(world())) return distance;
  const glm::vec3 far = pivot - fwd * (distance + offsetFromWall);
  if (auto hit = kb::Physics::linecast(pivot, far, collisionLayers, &HeroCamera::blocksView))
    return std::min(distance, std::max(0.0f, hit->distance - offsetFromWall));
  return distance;
}

glm::vec3 HeroCamera::clearOfHead(const glm::vec3& position) {
  const glm::vec3 head = headCentre();
  const glm::vec3 v = position - head;
  glm::vec3 placed = position;
  if (headClearance > 0.0f && glm::dot(v, v) < headClearance * headClearance) {
    // The least rise h with |v + (0, h, 0)| = clearance.
    const float b = v.y;
    const float lift = -b + std::sqrt(std::max(0.0f, b * b - glm::dot(v, v) + headClearance * headClearance));
    float allowed = lift;
    if (kb::PhysicsWorld::of(world())) {
      const glm::vec3 top = position + glm::vec3(0.0f, lift + offsetFromWall, 0.0f);
      if (auto hit = kb::Physics::linecast(position, top, collisionLayers, &HeroCamera::blocksView))
        allowed = std::max(0.0f, hit->distance - offsetFromWall);
    }
    placed.y += std::min(lift, allowed);
  }
  fadeHero(bodyAlpha(glm::length(placed - head), headClearance, bodyFadeDistance, bodyFadeAlpha));
  return placed;
}

void HeroCamera::fadeHero(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (alpha == 1.0f && heroAlpha_ == 1.0f) return;
  heroAlpha_ = alpha;
  // Walked every frame while faded: parts come and go (a drawn bow, a shield glow), and an entry
  // is only read for a part that is on the hero now.
  std::unordered_map<const void*, float> kept;
  auto faded = [&](const void* part, float current) {
    auto it = ownAlpha_.find(part);
    const float own = it == ownAlpha_.end() ? current : it->second;
    if (alpha < 1.0f) kept.emplace(part, own);
    return own * alpha;
  };
  kb::SceneObject& body = hero->object();
  for (kb::Bone* b : body.getComponentsInChildren<kb::Bone>(true)) b->colour.a = faded(b, b->colour.a);
  for (kb::MeshRenderer* r : body.getComponentsInChildren<kb::MeshRenderer>(true)) {
    glm::vec4 c = r->color();
    c.a = faded(r, c.a);
    r->setColor(c);
  }
  ownAlpha_ = std::move(kept);
}

void HeroCamera::fadeScenery(const std::optional<glm::vec3>& eye) {
  const float dt = world().deltaTime();
  // The lines to his head and to the middle of his body: a crown that hides either is in the way.
  const glm::vec3 head = headCentre();
  const glm::vec3 middle = hero->position() + glm::vec3(0.0f, heroHeight / 2.0f, 0.0f);
  for (SightFade* s : world().findObjectsOfType<SightFade>()) {
    if (!s->enabled()) continue;
    bool inTheWay = false;
    if (eye) {
      // Only what lies near the lines is looked at shape by shape.
      const glm::vec3 o = s->transform().position();
      const glm::vec3 d = head - *eye;
      const float t = std::clamp(glm::dot(o - *eye, d) / std::max(glm::dot(d, d), 1e-6f), 0.0f, 1.0f);
      if (glm::length(*eye + d * t - o) <= s->reach() + 1.0f)
        inTheWay = s->crosses(*eye, head) || s->crosses(*eye, middle);
    }
    s->ease(inTheWay, dt);
  }
}
