/*
 * Creates the scene objects of a rig below the component's own object and keeps the bone
 * transforms for lookup by name. onCreate runs build, which returns at once if the bones are
 * known, adopts them if they already exist below the object, and otherwise creates them. bones_
 * keeps the order of the rig's bone list, so an index from Rig::find works for both. The lookups
 * return null until a build has filled it.
 */
#include "engine/anim/skeleton.h"

#include "engine/anim/ragdoll_builder.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace kb {

void Bone::describe(TypeBuilder<Bone>& t) {
  t.field("shape", &Bone::shape)
      .field("size", &Bone::size)
      .field("offset", &Bone::offset)
      .field("shapeRotation", &Bone::shapeRotation)
      .field("colourSlot", &Bone::colourSlot)
      .field("colour", &Bone::colour)
      .field("isAccessory", &Bone::isAccessory)
      .field("restPosition", &Bone::restPosition)
      .field("restRotation", &Bone::restRotation)
      .field("limitMin", &Bone::limitMin)
      .field("limitMax", &Bone::limitMax)
      .field("mass", &Bone::mass);
}

void Skeleton::describe(TypeBuilder<Skeleton>& t) { t.field("rig", &Skeleton::rig); }

void Skeleton::onCreate() { build(); }

namespace {

void applyShape(Bone& b, const RigShape& s, const Rig& rig) {
  b.shape = s.kind;
  b.size = s.size;
  b.offset = s.offset;
  b.shapeRotation = s.rotation;
  b.colourSlot = s.colourSlot;
  // An empty palette gives white. Otherwise the slot indexes the palette directly, relying on the
  // range check made in Rig::parse.
  b.colour = rig.palette.empty() ? glm::vec4(1.0f) : rig.palette[static_cast<std::size_t>(s.colourSlot)];
}

}  // namespace

Transform* Skeleton::build() {
  if (!rig) return nullptr;
  if (!bones_.empty()) return bones_.front();
  SceneObject& self = object();
  // A copy of a built character already has its bones: adopt them.
  if (Transform* existing = self.transform().findDeep(rig->bones.front().name)) {
    // One entry per rig bone, in rig order, keeps the indices of bones_ and rig->bones in step, as
    // bone() needs.
    for (const RigBone& rb : rig->bones) bones_.push_back(self.transform().findDeep(rb.name));
    return existing;
  }
  World& w = *self.world();
  // The armature carries the kind's scale, so clips (authored at scale 1) fit every kind.
  SceneObject* armature = w.createObject(kArmatureName, &self);
  armature->transform().setLocalScale(glm::vec3(rig->scale));
  std::vector<SceneObject*> made;
  made.reserve(rig->bones.size());
  for (const RigBone& rb : rig->bones) {
    // made is indexed like rig->bones, and parents come first, so the parent object already
    // exists.
    SceneObject* parent = rb.parent < 0 ? armature : made[static_cast<std::size_t>(rb.parent)];
    SceneObject* o = w.createObject(rb.name, parent);
    o->setLayer(rig->boneLayer);
    // The position goes in unscaled, unlike in Rig::modelSpace, because the armature above already
    // scales it.
    o->transform().setLocalPosition(rb.position);
    o->transform().setLocalRotation(rb.rotation);
    Bone& b = o->addComponent<Bone>();
    applyShape(b, rb.shape, *rig);
    // The rest pose is kept on the component as well, so it stays known after the transform has
    // moved.
    b.restPosition = rb.position;
    b.restRotation = rb.rotation;
    b.limitMin = rb.limitMin;
    b.limitMax = rb.limitMax;
    b.mass = rb.mass;
    made.push_back(o);
  }
  for (const RigAccessory& ra : rig->accessories) {
    // Accessories are left out of made, so bone() does not find them.
    SceneObject* o = w.createObject(ra.name, made[static_cast<std::size_t>(ra.bone)]);
    o->setLayer(rig->boneLayer);
    Bone& b = o->addComponent<Bone>();
    applyShape(b, ra.shape, *rig);
    b.isAccessory = true;
  }
  // bones_ is filled before the ragdoll builder receives this skeleton, so bone() and rootBone()
  // already work there. Activation follows once the whole tree is complete.
  for (SceneObject* o : made) bones_.push_back(&o->transform());
  if (rig->ragdoll) RagdollBuilder::build(*this);
  if (self.isLive()) w.activate(*armature);
  return bones_.front();
}

Transform* Skeleton::bone(const std::string& name) const {
  if (!rig) return nullptr;
  int i = rig->find(name);
  // The size check covers a rig that was assigned but not built yet, when bones_ is still empty.
  return i < 0 || static_cast<std::size_t>(i) >= bones_.size() ? nullptr : bones_[static_cast<std::size_t>(i)];
}

Transform* Skeleton::rootBone() const { return bones_.empty() ? nullptr : bones_.front(); }

}  // namespace kb
