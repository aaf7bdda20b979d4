#pragma once
// World: every live scene object, the frame loop, time and time scale, routines, scenes and the
// random generator of one run. Game code reaches the running world through World::current().
//
// The frame (docs/frame.md): input, time, onStart, physics steps (fixedUpdate, physics, contact
// callbacks, nextFixedStep routines), update, routines, animation, lateUpdate, destruction and
// scene loads, rendering.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/frame_system.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"

namespace kb {

class Template;

class World {
 public:
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // The world game code talks to; the newest World makes itself current, its destruction clears it.
  static World& current();
  static World* currentOrNull();
  void makeCurrent();

  // --- objects -------------------------------------------------------------------------------
  // A pending object: components may be added without hooks; activate() makes the tree live.
  SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
  // Makes a pending tree live: onCreate and onEnable of every active behaviour, pre-order.
  void activate(SceneObject& root);
  // createObject + activate.
  SceneObject* spawn(std::string name, SceneObject* parent = nullptr);
  // Copies an object tree (a live object or a template's root) at a world pose.
  SceneObject* instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                           SceneObject* parent = nullptr);
  SceneObject* instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // The copy without activation: a pending tree (scene building, tests).
  SceneObject* copyPending(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject* instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                           SceneObject* parent = nullptr);
  // Destroys at the end of the frame (after `delay` seconds of game time when given).
  void destroy(SceneObject* object, float delay = 0.0f);
  void destroy(Component* component);
  // Keeps the object's root across scene loads.
  void keepAcrossScenes(SceneObject* object);

  // Lookups see live, active objects only. find() takes a name or a slash path ("HUD/Panel").
  SceneObject* find(std::string_view nameOrPath) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType() const {
    for (auto& o : objects_)
      if (o->live_ && o->activeInHierarchy_ && !o->destroyed_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  // Every component of type T (or derived) on live, active objects, in creation order. The answer
  // is kept per type until an object or component is created, activated, deactivated or destroyed,
  // so systems that ask every frame (the interface's canvases, cameras, navigation agents) pay a
  // scan of the world only when its structure changed.
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    TypeScan& scan = typeScans_[std::type_index(typeid(T))];
    if (scan.version != structureVersion_) {
      scan.found.clear();
      for (auto& o : objects_)
        if (o->live_ && o->activeInHierarchy_ && !o->destroyed_)
          for (T* t : o->getComponents<T>()) scan.found.push_back(t);
      scan.version = structureVersion_;
    }
    std::vector<T*> out;
    out.reserve(scan.found.size());
    for (void* p : scan.found) out.push_back(static_cast<T*>(p));
    return out;
  }
  // Bumped by every change findObjectsOfType's answer depends on.
  std::uint64_t structureVersion() const { return structureVersion_; }
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  std::size_t behaviourCount() const { return behaviours_.size(); }

  // --- time ----------------------------------------------------------------------------------
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }  // game time, seconds
  double unscaledTime() const { return unscaledTime_; }
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
  float timeScale() const { return timeScale_; }
  // Kept within [0, 100]: a NaN or infinite scale would make every later time NaN.
  void setTimeScale(float s) { timeScale_ = s > 0.0f ? (s < 100.0f ? s : 100.0f) : 0.0f; }
  std::int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  static constexpr float kMaxDelta = 1.0f / 3.0f;
  static constexpr int kMaxFixedStepsPerFrame = 8;

  // --- the frame -----------------------------------------------------------------------------
  void frame(float realDelta);
  void addSystem(FrameSystem* system);  // not owned; must outlive its registration
  void removeSystem(FrameSystem* system);
  // Physics steps run by the last frame (for tests and benchmarks).
  int lastFixedSteps() const { return lastFixedSteps_; }

  // --- services ------------------------------------------------------------------------------
  RoutineScheduler& routines() { return routines_; }
  SceneManager& scenes() { return scenes_; }
  const SceneManager& scenes() const { return scenes_; }
  AssetLibrary& assets() { return assets_; }
  const AssetLibrary& assets() const { return assets_; }
  Random& random() { return random_; }

  // Per-world services of higher modules (the physics world, the mixer, the input state...),
  // looked up by type. Not owned; a module sets its service when it is installed.
  template <class T>
  void setService(T* service) {
    services_[typeid(T)] = service;
  }
  // Keeps a module's object alive as long as the world (released after every scene object).
  template <class T>
  T* adopt(std::shared_ptr<T> thing) {
    owned_.push_back(thing);
    return thing.get();
  }
  template <class T>
  T* service() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // The game asks to end the run: traced as `quit`; the runner stops after the current frame.
  void quit();
  bool quitRequested() const { return quitRequested_; }

  // Destroys every live object that is not kept across scenes, now (scene unload).
  void unloadScene();
  // Carries out deferred destruction now (step 9; also used by tests).
  void flushDestroyed();

 private:
  friend class SceneObject;
  friend class Behaviour;

  void registerBehaviour(Behaviour* b);
  void runCreateAndEnable(SceneObject& o);
  void enliven(Behaviour& b);
  void runDisable(SceneObject& o);
  void runStarts();
  void runFixedSteps(float scaledDelta);
  template <class Fn>
  void forEachHook(std::vector<Behaviour*>& list, Behaviour::Hook hook, Fn fn);
  void markDestroyed(SceneObject& o);
  void compactLists();
  void collectTree(SceneObject& root, std::vector<SceneObject*>& out);

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Behaviour*> behaviours_;  // every live behaviour, in creation order
  std::vector<Behaviour*> updateList_, fixedList_, lateList_;
  std::vector<Behaviour*> startQueue_;
  std::vector<Behaviour*> pendingComponentDestroy_;
  std::vector<SceneObject*> pendingDestroy_;
  std::vector<FrameSystem*> systems_;
  bool needsCompaction_ = false;
  bool quitRequested_ = false;

  RoutineScheduler routines_;
  SceneManager scenes_;
  AssetLibrary assets_;
  Random random_;
  std::map<std::type_index, void*> services_;
  struct TypeScan {
    std::uint64_t version = 0;
    std::vector<void*> found;  // each a T* of the scan's type
  };
  void structureChanged() { ++structureVersion_; }
  std::uint64_t structureVersion_ = 1;
  mutable std::map<std::type_index, TypeScan> typeScans_;
  std::vector<std::shared_ptr<void>> owned_;

  double time_ = 0.0, fixedTime_ = 0.0, unscaledTime_ = 0.0, accumulator_ = 0.0;
  float deltaTime_ = 0.0f, unscaledDeltaTime_ = 0.0f, fixedDeltaTime_ = 0.02f, timeScale_ = 1.0f;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  int lastFixedSteps_ = 0;
};

// Shorthands for game code; all act on World::current().
struct Time {
  static float deltaTime() { return World::current().deltaTime(); }
  static float fixedDeltaTime() { return World::current().fixedDeltaTime(); }
  static float unscaledDeltaTime() { return World::current().unscaledDeltaTime(); }
  static double time() { return World::current().time(); }
  static float timeScale() { return World::current().timeScale(); }
  static void setTimeScale(float s) { World::current().setTimeScale(s); }
  static std::int64_t frameCount() { return World::current().frameCount(); }
};

}  // namespace kb
