/*
 * Timers started at creation run beside the physics callbacks and share two flags with them:
 * isReleased lets a collision count, and isCollide ends the push.
 */
#include "hero/destory_weapon.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"

void DestoryWeapon::onCreate() {
  isReleased = false;
  startRoutine(release());
  if (isSurriken) {
    moveDirection = glm::vec3(-1.0f, 0.0f, 0.0f);
  } else {
    moveDirection = glm::vec3(0.0f, 0.0f, 1.0f);
    startRoutine(innerCamera());
  }
  startRoutine(destroyLater());
}

void DestoryWeapon::fixedUpdate() {
  if (isCollide) return;
  if (auto* body = getComponent<kb::RigidBody>()) body->addRelativeForce(moveDirection * kPush);
}

void DestoryWeapon::onCollisionEnter(const kb::Collision& collision) {
  // With releaseTime 0.2, a touch at 0.1 s is ignored and the push goes on.
  if (!isReleased || isCollide) return;
  // Compares the name of the collider's own object only, so a differently named child of an enemy
  // still stops the push.
  if (collision.collider && collision.collider->object().name() == "Enemy") return;
  isCollide = true;
  startRoutine(destroyLater());
}

kb::Routine DestoryWeapon::release() {
  co_await kb::wait(releaseTime);
  isReleased = true;
}

kb::Routine DestoryWeapon::innerCamera() {
  kb::Transform& t = transform();
  // The camera is the second child; leaving here keeps child(1) in range.
  if (t.childCount() < 2) co_return;
  t.child(1)->object().setActive(true);
  co_await camDelay;
  // Looked up again by index after the wait, so the children must keep their order meanwhile.
  t.child(1)->object().setActive(false);
}

kb::Routine DestoryWeapon::destroyLater() {
  co_await kb::wait(DestroyTime);
  world().destroy(&object());
}

void DestoryWeapon::describe(kb::TypeBuilder<DestoryWeapon>& t) {
  t.field("DestroyTime", &DestoryWeapon::DestroyTime)
      .field("releaseTime", &DestoryWeapon::releaseTime)
      .field("isSurriken", &DestoryWeapon::isSurriken);
}
