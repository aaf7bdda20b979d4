#pragma once
// Component and Behaviour: the unit of game logic attached to a scene object.
//
// A Behaviour receives the hooks of the frame (see docs/frame.md for their order). The per-frame
// hooks update, fixedUpdate and lateUpdate cost nothing for behaviours that do not override them:
// the base version clears the behaviour's entry the first time it runs. onCollisionStay works the
// same way, so touching pairs are reported every step only to behaviours that read them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace kb {

class SceneObject;
class Transform;
class World;
class Collider;    // defined by engine/physics
struct Collision;  // defined by engine/physics

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  template <class T>
  T* getComponent() const;  // defined in scene_object.h
  // True once the component has been destroyed (destruction itself happens at the end of the frame).
  bool isDestroyed() const { return destroyed_; }

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  bool destroyed_ = false;
};

class Behaviour : public Component {
 public:
  enum Hook : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kCollisionStay = 8 };

  bool enabled() const { return enabled_; }
  // Enabling runs onEnable (and onStart before the next update); disabling runs onDisable.
  // Routines keep running either way.
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Lifecycle hooks, in the order docs/frame.md gives.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void update() { hooks_ &= ~kUpdate; }
  virtual void fixedUpdate() { hooks_ &= ~kFixedUpdate; }
  virtual void lateUpdate() { hooks_ &= ~kLateUpdate; }
  virtual void onAnimatorMove() {}
  virtual void onAnimatorIK(int /*layer*/) {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  // Every later physics step while the two objects still touch, with this step's contact points.
  virtual void onCollisionStay(const Collision& /*collision*/) { hooks_ &= ~kCollisionStay; }
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Starts a routine owned by this behaviour; it runs synchronously up to its first wait.
  // Returns an empty handle when the object is inactive (nothing runs then).
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(const RoutineHandle& handle);
  void stopAllRoutines();
  std::size_t runningRoutineCount() const;

  bool hasStarted() const { return started_; }
  bool hasHook(Hook h) const { return (hooks_ & h) != 0; }

  ~Behaviour() override;

 private:
  friend class World;
  friend class SceneObject;
  friend class RoutineScheduler;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool queuedForStart_ = false;
  std::uint8_t hooks_ = kUpdate | kFixedUpdate | kLateUpdate | kCollisionStay;
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace kb
