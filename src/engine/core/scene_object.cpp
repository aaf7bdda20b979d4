/*
 * Ties an object's components and activation to its World. Attaching a component or changing
 * activeInHierarchy_ reports a structure change, and hooks are left to the World, which is asked
 * for them only once the object is live. An activation change first updates the flags of the whole
 * subtree and then runs the hooks.
 */
#include "engine/core/scene_object.h"

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace kb {

SceneObject::SceneObject(std::string name, World* world) : name_(std::move(name)), world_(world), transform_(*this) {}

SceneObject::~SceneObject() {
  // Components go first (their destructors may still look at the object), then the hierarchy links.
  components_.clear();
  // Children are not owned here, so those that outlive this object must lose their pointer to it.
  for (Transform* c : std::vector<Transform*>(transform_.children())) c->parent_ = nullptr;
  transform_.detachFromParent();
}

SceneObject* SceneObject::parent() const { return transform_.parent() ? &transform_.parent()->object() : nullptr; }

void SceneObject::setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

Component& SceneObject::attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  if (world_) world_->structureChanged();
  if (live_ && world_) {
    if (auto* b = dynamic_cast<Behaviour*>(&ref)) {
      world_->registerBehaviour(b);
      world_->enliven(*b);
    }
  }
  return ref;
}

void SceneObject::collectActivation(bool parentActive, std::vector<SceneObject*>& on, std::vector<SceneObject*>& off) {
  // An object keeps its own activeSelf_ under an inactive parent, so it comes back by itself when
  // the parent is switched on.
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (world_) world_->structureChanged();
    (now ? on : off).push_back(this);
  }
  for (Transform* c : transform_.children()) c->object().collectActivation(now, on, off);
}

void SceneObject::refreshActivation() {
  std::vector<SceneObject*> on, off;
  bool parentActive = parent() ? parent()->activeInHierarchy_ : true;
  collectActivation(parentActive, on, off);
  if (!live_ || !world_) return;
  // Hooks wait until the walk is over, because one that reparents objects would change the child
  // lists being iterated.
  for (SceneObject* o : off) world_->runDisable(*o);
  for (SceneObject* o : on) world_->runCreateAndEnable(*o);
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActivation();
}

}  // namespace kb
