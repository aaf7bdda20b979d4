/*
 * Looks for a skeleton from the parent upwards and hangs the object on the named bone; with no
 * parent or no skeleton it stays where it is, without a log line.
 */
#include "hero/bone_socket.h"

#include "engine/anim/skeleton.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

void BoneSocket::onCreate() {
  kb::SceneObject* parent = object().parent();
  kb::Skeleton* skeleton = parent ? parent->getComponentInParent<kb::Skeleton>() : nullptr;
  if (!skeleton) return;
  // Comes before the lookup, which needs the bones to exist.
  skeleton->build();
  kb::Transform* target = skeleton->bone(bone);
  if (!target) {
    kb::Log::write("BoneSocket: no bone \"" + bone + "\" for " + object().name());
    return;
  }
  if (transform().parent() != target) transform().setParent(target, false);
}

void BoneSocket::describe(kb::TypeBuilder<BoneSocket>& t) { t.field("bone", &BoneSocket::bone); }
