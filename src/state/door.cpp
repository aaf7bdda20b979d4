#include "state/door.h"

#include "engine/physics/box_collider.h"

namespace {
constexpr int kGateSound = 1;
}

void Door::describe(kb::TypeBuilder<Door>& t) {
  t.field("isKeyExist", &Door::isKeyExist).field("isGateOpen", &Door::isGateOpen);
}

void Door::OpenDoor(const SoundSlotPlayer& pSoundManager) {
  if (!isKeyExist) return;
  // The solid leaf is the first box collider; the gate's data puts its trigger after it.
  if (auto* box = getComponent<kb::BoxCollider>()) box->setEnabled(false);
  isGateOpen = true;
  transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  if (pSoundManager) pSoundManager(kGateSound);
}
