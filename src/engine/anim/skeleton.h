#pragma once
// Skeleton: builds a Rig as scene objects below its own object: an "Armature" object that holds
// the kind's scale, then one object per bone (named as in the rig, "head" among them) with a Bone
// component, plus accessories. Building happens when the object is created; an object that
// already holds the rig's root bone (a copy of a built character) is adopted as it is.
#include <string>
#include <vector>

#include "engine/anim/rig.h"
#include "engine/core/component.h"

namespace kb {

template <class T>
class TypeBuilder;
class Transform;

class Skeleton : public Behaviour {
 public:
  // The object between the character and its root bone; it holds the rig's scale.
  static constexpr const char* kArmatureName = "Armature";
  const Rig* rig = nullptr;

  void onCreate() override;
  // Builds the rig now (idempotent). Returns the root bone's transform, or nullptr without a rig.
  Transform* build();
  // The bone object's transform by bone name, or nullptr.
  Transform* bone(const std::string& name) const;
  Transform* rootBone() const;

  static void describe(TypeBuilder<Skeleton>& t);

 private:
  std::vector<Transform*> bones_;
};

}  // namespace kb
