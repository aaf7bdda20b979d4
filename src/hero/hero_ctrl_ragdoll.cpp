// HeroCtrl: the ragdoll (the bones take over from the animation after a long fall and hand back
// to a stand-up animation) and the inverse-kinematics pass (foot placement on uneven ground, the
// combat look-at along the camera).
#include <cmath>

#include "engine/anim/ragdoll_builder.h"
#include "engine/anim/skeleton.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"

namespace {

// The hero's bones live on this layer; they never collide with one another.
constexpr int kBoneLayer = 8;

}  // namespace

// --- ragdoll -----------------------------------------------------------------------------------

void HeroCtrl::setBonesPhysical(bool physical, const glm::vec3& launch) {
  for (kb::Transform* t : bones) {
    if (t == hero) continue;
    kb::SceneObject& o = t->object();
    for (kb::RigidBody* body : o.getComponents<kb::RigidBody>()) {
      if (body == rb) continue;
      body->setKinematic(!physical);
      if (physical) {
        body->setDrag(0.0f);
        body->setVelocity(launch);
      }
    }
    if (o.getComponent<kb::RigidBody>())
      for (kb::Collider* c : o.getComponents<kb::Collider>())
        if (c != col) c->setTrigger(!physical);
  }
}

void HeroCtrl::StartRagdoll() {
  startRagdoll = true;
  if (a) {
    a->setCullingMode(kb::AnimatorCullingMode::AlwaysAnimate);
    a->setEnabled(false);
  }
  glm::vec3 u = (rb ? rb->velocity() : glm::vec3(0.0f)) + hero->forward() * (v * 2.0f) + hero->right() * (h * 2.0f);
  u.y -= 3.0f;
  if (rb) rb->setKinematic(true);
  // The capsule rides along with the body through the ragdoll; as a trigger it cannot push the
  // bones it surrounds, and it still meets the trigger volumes it was in.
  if (col) col->setTrigger(true);
  if (kb::PhysicsWorld::of(world())) kb::Physics::ignoreLayerCollision(kBoneLayer, kBoneLayer, true);
  // The joints form in the pose the bones have now: size them to what each bone has left.
  if (auto* skeleton = getComponent<kb::Skeleton>()) kb::RagdollBuilder::fitJoints(*skeleton);
  setBonesPhysical(true, u);
  startRagdoll = false;
  startRoutine(JustHolster());
  baseState = BaseState::PhysX;
}

void HeroCtrl::EndRagdoll(int s) {
  if (rb) rb->setKinematic(false);
  if (col) col->setTrigger(false);
  setBonesPhysical(false, glm::vec3(0.0f));
  if (a) {
    a->setEnabled(true);
    a->setCullingMode(kb::AnimatorCullingMode::CullUpdateTransforms);
    a->setBool("StandUp", true);
    a->setInteger("RandomM", s);
  }
  baseState = BaseState::Base;
  endRagdoll = false;
  // The animator kept the fall it played when it stopped, and the ground step would read it as a
  // fall long enough for a new ragdoll: let it take the stand-up now (no time passes) and sample
  // that, so neither the next step nor a second step in this frame sees the old fall.
  if (a) {
    a->advance(0.0f);
    st = a->currentState(0);
  }
}

void HeroCtrl::MainRotationRagDoll(float f) {
  if (!rootBone) return;
  const glm::vec3 p = hero->position();
  const glm::vec3 target = rootBone->position() + rootBone->right() * f;
  glm::vec3 flat(target.x - p.x, 0.0f, target.z - p.z);
  // A body lying on its side has its right axis upright, which gives no direction about the
  // vertical: face so that the head lies to the hero's right, as in the other cases.
  if (glm::length(flat) < 1e-3f) {
    const glm::vec3 head = rootBone->up();
    flat = glm::cross(glm::vec3(head.x, 0.0f, head.z), glm::vec3(0, 1, 0));
    if (glm::length(flat) < 1e-3f) return;
  }
  hero->lookAt(p + flat);
}

// --- inverse kinematics ---------------------------------------------------------------------------

void HeroCtrl::onAnimatorIK(int layer) {
  if (layer == 1)
    FeetPlacementIK();
  else if (layer == 2)
    AimLookIK();
}

void HeroCtrl::FeetPlacementIK() {
  if (!a) return;
  if (!useIdleFeetPlacement) {
    if (a->layerWeight(1) != 0.0f) a->setLayerWeight(1, 0.0f);
    return;
  }
  if (!grounded || !st.isTag("MoveTree")) return;
  const float w = a->layerWeight(1);
  const float dt = world().deltaTime();
  if (v == 0.0f && h == 0.0f) {
    if (w < 1.0f) a->setLayerWeight(1, w + dt + 0.1f);
  } else if (w > 0.0f) {
    a->setLayerWeight(1, w - (dt + 0.2f));
  }
  if (w <= 0.1f || !kb::PhysicsWorld::of(world())) return;

  const glm::vec3 up = hero->up(), side = hero->right() / 4.5f;
  const glm::vec3 base = hero->position() + up;
  const auto left = kb::Physics::raycast(base - side, glm::vec3(0, -1, 0), 2.0f, groundLayers);
  const auto right = kb::Physics::raycast(base + side, glm::vec3(0, -1, 0), 2.0f, groundLayers);
  if (!left || !right) return;
  const float d = std::fabs(left->distance - right->distance);
  if (d < 0.25f) return;
  a->setIKPositionWeight(kb::AvatarIKGoal::LeftFoot, w);
  a->setIKPositionWeight(kb::AvatarIKGoal::RightFoot, w);
  a->setBodyPosition(a->bodyPosition() - glm::vec3(0.0f, d * glm::clamp(w, 0.0f, 1.0f), 0.0f));
  a->setIKPosition(kb::AvatarIKGoal::LeftFoot, left->point + glm::vec3(0.0f, 0.09f, 0.0f));
  a->setIKPosition(kb::AvatarIKGoal::RightFoot, right->point + glm::vec3(0.0f, 0.09f, 0.0f));
}

void HeroCtrl::AimLookIK() {
  if (!a || st.isTag("Evade_F") || baseState != BaseState::Combat) return;
  // Without a camera of its own the look-at follows the one the hero camera places.
  const kb::Transform* view = cam ? &cam->transform() : nullptr;
  if (!view)
    if (auto* follow = getComponent<HeroCamera>()) view = follow->cam;
  if (!view) return;
  a->setLookAtPosition(view->position() + view->forward() * 22.0f);
  a->setLookAtWeight(1.0f, 0.5f, 0.7f, 0.0f, 0.5f);
}
