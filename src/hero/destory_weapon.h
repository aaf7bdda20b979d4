#pragma once
// DestoryWeapon: the flight of an arrow or a shuriken. On activation it starts three timers: the
// release (collisions count after `releaseTime`), the arrow's inner camera (child 1, shown for
// 1 s) and its own end (`DestroyTime`). Each physics step it pushes the missile along its own
// axes until the first counted collision. It deals no damage: the struck guard or civilian
// applies the missile's PlayerWeapon and destroys it.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace kb {
template <class T>
class TypeBuilder;
}

class DestoryWeapon : public kb::Behaviour {
 public:
  static constexpr float kPush = 150.0f;  // newtons along moveDirection, every physics step

  float DestroyTime = 10.0f;
  float releaseTime = 0.2f;
  bool isReleased = false;
  bool isCollide = false;
  bool isSurriken = false;
  glm::vec3 moveDirection{0.0f};  // own axes
  kb::Wait camDelay{1.0f};

  void onCreate() override;
  void fixedUpdate() override;
  void onCollisionEnter(const kb::Collision& collision) override;

  static void describe(kb::TypeBuilder<DestoryWeapon>& t);

 private:
  kb::Routine release();
  kb::Routine innerCamera();
  kb::Routine destroyLater();
};
