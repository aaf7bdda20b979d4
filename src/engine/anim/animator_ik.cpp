// Animator: the inverse-kinematics solve after the onAnimatorIK pass. The body offset moves the
// hips; each limb with a goal weight is solved as a two-bone chain in the plane of its current
// bend (knees forward, elbows back when straight) and keeps its end bone's animated rotation; the
// look-at turns the chest and the head toward the target within the clamp.
#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/rotation.h"
#include "engine/core/portable_math.h"
#include "engine/core/transform.h"

namespace kb {

namespace {

glm::vec3 safeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : fallback;
}

void solveTwoBone(Transform& upper, Transform& lower, Transform& end, const glm::vec3& target,
                  const glm::vec3& poleHint) {
  const glm::quat endRot = end.rotation();
  const glm::vec3 a = upper.position(), b = lower.position(), c = end.position();
  const float lab = glm::length(b - a), lbc = glm::length(c - b);
  if (lab < 1e-5f || lbc < 1e-5f) return;
  const glm::vec3 toTarget = target - a;
  const float reach = std::clamp(glm::length(toTarget), std::fabs(lab - lbc) + 1e-4f, lab + lbc - 1e-4f);
  const glm::vec3 dir = safeNormalize(toTarget, safeNormalize(c - a, glm::vec3(0, -1, 0)));
  // The chain bends in the plane of its current bend; a straight chain bends toward the hint.
  const glm::vec3 chain = safeNormalize(c - a, dir);
  glm::vec3 bend = (b - a) - chain * glm::dot(b - a, chain);
  if (glm::length(bend) < 0.02f * lab) bend = poleHint;
  bend = bend - dir * glm::dot(bend, dir);
  if (glm::length(bend) < 1e-5f) bend = poleHint - dir * glm::dot(poleHint, dir);
  bend = safeNormalize(bend, glm::vec3(0, 0, 1));
  const float cosA = std::clamp((lab * lab + reach * reach - lbc * lbc) / (2.0f * lab * reach), -1.0f, 1.0f);
  const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
  const glm::vec3 knee = a + dir * (lab * cosA) + bend * (lab * sinA);
  upper.setRotation(anim::rotationBetween(safeNormalize(b - a, dir), safeNormalize(knee - a, dir)) * upper.rotation());
  const glm::vec3 b2 = lower.position(), c2 = end.position();
  const glm::vec3 goal = a + dir * reach;
  lower.setRotation(anim::rotationBetween(safeNormalize(c2 - b2, dir), safeNormalize(goal - b2, dir)) *
                    lower.rotation());
  end.setRotation(endRot);
}

// Limits a rotation to `maxAngle` radians and scales it by `w`.
glm::quat limited(const glm::quat& q, float maxAngle, float w) {
  const float angle = 2.0f * kb::pmath::acos(std::clamp(std::fabs(q.w), 0.0f, 1.0f));
  float t = w;
  if (angle > maxAngle && angle > 1e-6f) t *= maxAngle / angle;
  return anim::nlerpShort(glm::quat(1, 0, 0, 0), q, t);
}

}  // namespace

void Animator::runIK() {
  Transform& self = transform();
  if (hips_ >= 0 && bodyPosition_ != animatedBody_) {
    Transform* h = binding_.transform(hips_);
    h->setPosition(h->position() + (bodyPosition_ - animatedBody_));
  }
  const glm::vec3 fwd = self.forward();
  for (int g = 0; g < 4; ++g) {
    const IKGoalState& goal = goals_[g];
    if (goal.weight <= 0.0f || limb_[g][0] < 0 || limb_[g][1] < 0 || limb_[g][2] < 0) continue;
    Transform& end = *binding_.transform(limb_[g][2]);
    const glm::vec3 target = glm::mix(end.position(), goal.position, goal.weight);
    solveTwoBone(*binding_.transform(limb_[g][0]), *binding_.transform(limb_[g][1]), end, target, g < 2 ? fwd : -fwd);
  }
  if (lookWeight_ > 0.0f) {
    const float maxAngle = glm::pi<float>() * (1.0f - lookClamp_);
    const std::pair<int, float> parts[2] = {{chest_, lookBody_}, {head_, lookHead_}};
    for (const auto& [slot, w] : parts) {
      if (slot < 0 || w <= 0.0f) continue;
      Transform& t = *binding_.transform(slot);
      const glm::vec3 facing = safeNormalize(t.rotation() * glm::vec3(0, 0, 1), fwd);
      const glm::vec3 want = safeNormalize(lookAt_ - t.position(), facing);
      t.setRotation(limited(anim::rotationBetween(facing, want), maxAngle, lookWeight_ * w) * t.rotation());
    }
  }
}

}  // namespace kb
