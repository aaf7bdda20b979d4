#pragma once
// HeroLink: what a guard reads and writes on the hero's controller: whether he is dead, and the
// guard locked on to him (`ememyForTarget`, faced by his camera). The controller's declared
// fields are reached through the type registry, so guards work with whichever controller the
// hero's object carries; a hero without those fields reads as alive with no lock.
#include "engine/core/core.h"

class HeroLink {
 public:
  HeroLink() = default;
  // Binds to the first component of `hero` that declares `isDied`; false when there is none.
  bool bind(kb::SceneObject& hero);
  bool bound() const { return component_ != nullptr; }
  kb::Component* controller() const { return component_; }

  bool isDied() const;
  kb::Transform* ememyForTarget() const;
  void setEmemyForTarget(kb::Transform* guard);

 private:
  kb::Component* component_ = nullptr;
  const kb::FieldInfo* isDied_ = nullptr;
  const kb::FieldInfo* target_ = nullptr;
};
