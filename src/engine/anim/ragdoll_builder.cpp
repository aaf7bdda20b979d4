#include "engine/anim/ragdoll_builder.h"

#include <algorithm>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

#include "engine/anim/bone.h"
#include "engine/anim/skeleton.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"

namespace kb {

namespace {

bool hasPart(const Bone& b) { return b.mass > 0.0f && b.shape != BoneShape::None && !b.isAccessory; }

void addCollider(SceneObject& o, const Bone& b) {
  Collider* c = nullptr;
  switch (b.shape) {
    case BoneShape::Capsule: {
      auto& cap = o.addComponent<CapsuleCollider>();
      cap.setRadius(b.size.x);
      cap.setHeight(std::max(b.size.y, 2.0f * b.size.x));
      // The shape runs along its local y; a turned shape runs along whichever bone axis that is.
      const glm::vec3 along = glm::abs(b.shapeRotation * glm::vec3(0, 1, 0));
      cap.setAxis(along.x >= along.y && along.x >= along.z   ? CapsuleAxis::X
                  : along.z >= along.y && along.z >= along.x ? CapsuleAxis::Z
                                                             : CapsuleAxis::Y);
      c = &cap;
      break;
    }
    case BoneShape::Box: {
      auto& box = o.addComponent<BoxCollider>();
      box.setSize(b.size);
      c = &box;
      break;
    }
    case BoneShape::Sphere: {
      auto& sphere = o.addComponent<SphereCollider>();
      sphere.setRadius(b.size.x);
      c = &sphere;
      break;
    }
    case BoneShape::None:
      return;
  }
  c->setCenter(b.offset);
  c->setTrigger(true);
}

// Room left on one axis from `angle` before the nearer end of [lo, hi]; negative outside it.
float room(float angle, float lo, float hi) { return std::min(angle - lo, hi - angle); }

float fitted(float r) { return std::clamp(r, RagdollBuilder::kMinLimit, RagdollBuilder::kMaxLimit); }

float wrapDegrees(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a < -180.0f) a += 360.0f;
  return a;
}

}  // namespace

int RagdollBuilder::build(Skeleton& skeleton) {
  if (!skeleton.rig) return 0;
  int made = 0;
  for (const RigBone& rb : skeleton.rig->bones) {
    Transform* t = skeleton.bone(rb.name);
    if (!t) continue;
    SceneObject& o = t->object();
    const Bone* bone = o.getComponent<Bone>();
    if (!bone || !hasPart(*bone) || o.getComponent<RigidBody>()) continue;
    auto& body = o.addComponent<RigidBody>();
    body.setMass(bone->mass);
    body.setKinematic(true);
    body.setAngularDrag(kAngularDrag);
    body.setContinuousCollision(true);  // limbs land at 20 m/s after a long fall
    addCollider(o, *bone);
    ++made;
    // The joint ties the bone to the nearest ancestor bone with a body; bones without one (a
    // shoulder) ride along with their parent.
    for (Transform* p = t->parent(); p; p = p->parent()) {
      if (!p->object().getComponent<Bone>()) break;
      if (RigidBody* parentBody = p->object().getComponent<RigidBody>()) {
        auto& joint = o.addComponent<ConeTwistJoint>();
        joint.connectedBody = parentBody;
        joint.anchor = glm::vec3(0.0f);
        joint.axis = glm::vec3(0, 1, 0);
        joint.swingAxis = glm::vec3(1, 0, 0);
        const RagdollJointLimits lim = fitLimits(*bone, bone->restRotation);
        joint.swing1Limit = lim.swing1;
        joint.swing2Limit = lim.swing2;
        joint.twistLimit = lim.twist;
        break;
      }
    }
  }
  return made;
}

RagdollJointLimits RagdollBuilder::fitLimits(const Bone& bone, const glm::quat& localRotation) {
  const glm::quat rel = glm::inverse(bone.restRotation) * localRotation;
  float y = 0.0f, x = 0.0f, z = 0.0f;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rel)), y, x, z);
  // Every rotation has two sets of angles in this order (x within ±90 and x beyond it); an arm
  // raised overhead reads right only in the second. Take the set that fits the range better.
  const glm::vec3 first = glm::degrees(glm::vec3(x, y, z));
  const glm::vec3 second(wrapDegrees(180.0f - first.x), wrapDegrees(first.y + 180.0f), wrapDegrees(first.z + 180.0f));
  auto worst = [&](const glm::vec3& e) {
    float w = room(e.x, bone.limitMin.x, bone.limitMax.x);
    w = std::min(w, room(e.y, bone.limitMin.y, bone.limitMax.y));
    return std::min(w, room(e.z, bone.limitMin.z, bone.limitMax.z));
  };
  const glm::vec3 e = worst(second) > worst(first) ? second : first;
  RagdollJointLimits out;
  out.swing1 = fitted(room(e.x, bone.limitMin.x, bone.limitMax.x));
  out.twist = fitted(room(e.y, bone.limitMin.y, bone.limitMax.y));
  out.swing2 = fitted(room(e.z, bone.limitMin.z, bone.limitMax.z));
  return out;
}

void RagdollBuilder::fitJoints(Skeleton& skeleton) {
  if (!skeleton.rig) return;
  for (const RigBone& rb : skeleton.rig->bones) {
    Transform* t = skeleton.bone(rb.name);
    if (!t) continue;
    auto* joint = t->object().getComponent<ConeTwistJoint>();
    const Bone* bone = t->object().getComponent<Bone>();
    if (!joint || !bone) continue;
    const RagdollJointLimits lim = fitLimits(*bone, t->localRotation());
    joint->swing1Limit = lim.swing1;
    joint->swing2Limit = lim.swing2;
    joint->twistLimit = lim.twist;
  }
}

}  // namespace kb
