/*
 * Owns the scene objects and drives them through their lives and through each frame. An object is
 * created pending, made live by activate(), stepped by the hook lists and the start queue, and
 * freed in flushDestroyed(). Those lists and the destroy queues hold raw pointers into objects_,
 * so memory is released only after they have been purged. Destruction of whole objects is
 * therefore queued, and frame() carries it out once the frame's hooks have run.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/build_checks.h"
#include "engine/core/object_copy.h"
#include "engine/core/template.h"
#include "engine/core/trace.h"
#include "engine/core/type_registry.h"

namespace kb {

namespace {
World* gCurrent = nullptr;
}

World::World() : scenes_(*this) { makeCurrent(); }

// Routines stop while every object still exists; only then are the objects freed.
World::~World() {
  // Tear down without hooks: the run is over.
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->stopAllRoutines();
  objects_.clear();
  systems_.clear();
  // Module objects go last, newest first.
  while (!owned_.empty()) owned_.pop_back();
  // A newer World may have made itself current, and its pointer must survive this one's end.
  if (gCurrent == this) gCurrent = nullptr;
}

// Needs a current World, since the pointer is dereferenced unchecked; currentOrNull() is for
// callers that may run without one.
World& World::current() { return *gCurrent; }
World* World::currentOrNull() { return gCurrent; }
void World::makeCurrent() { gCurrent = this; }

// --- objects -----------------------------------------------------------------------------------

SceneObject* World::createObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(std::move(name), this));
  structureChanged();
  SceneObject* o = objects_.back().get();
  if (parent) {
    // The new object is not live yet, so linking it and copying down the parent's activation runs
    // no hooks, and find() skips it until activate().
    o->transform_.setParent(&parent->transform_, false);
    o->activeInHierarchy_ = parent->activeInHierarchy_ && o->activeSelf_;
  }
  return o;
}

// Pre-order: a parent comes before its children, and the hooks in activate() and markDestroyed()
// run in that order.
void World::collectTree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (Transform* c : root.transform_.children()) collectTree(c->object(), out);
}

void World::activate(SceneObject& root) {
  std::vector<SceneObject*> tree;
  collectTree(root, tree);
  // Activation state first, so hooks see the whole tree's final flags.
  bool parentActive = root.parent() ? root.parent()->activeInHierarchy_ : true;
  std::vector<SceneObject*> on, off;
  root.collectActivation(parentActive, on, off);
  for (SceneObject* o : tree) {
    // Registering a live object again would put its behaviours in the hook lists twice.
    if (o->live_) continue;
    o->live_ = true;
    structureChanged();
    for (auto& c : o->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) registerBehaviour(b);
  }
  // A second pass, so that every behaviour of the tree is live and registered before the first
  // onCreate runs. An earlier hook may have deactivated or destroyed a later object, hence the
  // check here.
  for (SceneObject* o : tree)
    if (o->activeInHierarchy_ && !o->destroyed_) runCreateAndEnable(*o);
}

SceneObject* World::spawn(std::string name, SceneObject* parent) {
  SceneObject* o = createObject(std::move(name), parent);
  activate(*o);
  return o;
}

// Each behaviour joins all three lists whether or not it has the hook; forEachHook() and
// compactLists() drop those that lack it.
void World::registerBehaviour(Behaviour* b) {
  behaviours_.push_back(b);
  updateList_.push_back(b);
  fixedList_.push_back(b);
  lateList_.push_back(b);
}

void World::runCreateAndEnable(SceneObject& o) {
  // Indexed, because a hook may add a component and so reallocate the vector, which would break an
  // iterator.
  for (std::size_t i = 0; i < o.components_.size(); ++i)
    if (auto* b = dynamic_cast<Behaviour*>(o.components_[i].get())) enliven(*b);
}

void World::enliven(Behaviour& b) {
  // onCreate (first time only), then onEnable if enabled, then a place in the start queue.
  SceneObject& o = b.object();
  if (b.isDestroyed() || !o.activeInHierarchy_) return;
  // created_ guards onCreate alone: each further call on an enabled behaviour runs onEnable again.
  // It is set before the hook, so a nested call cannot repeat onCreate.
  if (!b.created_) {
    b.created_ = true;
    b.onCreate();
  }
  // Checked anew because onCreate may have disabled, deactivated or destroyed the behaviour.
  if (b.enabled_ && o.activeInHierarchy_ && !b.isDestroyed()) {
    b.onEnable();
    // The flag keeps a behaviour that is disabled and enabled again before its start from being
    // queued twice.
    if (!b.started_ && !b.queuedForStart_) {
      b.queuedForStart_ = true;
      startQueue_.push_back(&b);
    }
  }
}

void World::runDisable(SceneObject& o) {
  for (auto& c : o.components_) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (!b || b->isDestroyed()) continue;
    if (b->enabled_ && b->created_) b->onDisable();
    // Routines stop even on a disabled behaviour, which gets no onDisable.
    b->stopAllRoutines();
  }
}

SceneObject* World::instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                SceneObject* parent) {
  SceneObject* root = copyPending(original, parent);
  // The pose is set while the copy is still pending, so onCreate and onEnable already see it.
  root->transform_.setPosition(position);
  root->transform_.setRotation(rotation);
  activate(*root);
  return root;
}

SceneObject* World::copyPending(const SceneObject& original, SceneObject* parent) {
  return copyObjectTree(original, parent,
                        [this](const std::string& name, SceneObject* p) { return createObject(name, p); });
}

SceneObject* World::instantiate(const SceneObject& original, SceneObject* parent) {
  return instantiate(original, original.transform_.position(), original.transform_.rotation(), parent);
}

SceneObject* World::instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                SceneObject* parent) {
  if (!tmpl.root()) return nullptr;
  SceneObject* copy = instantiate(*tmpl.root(), position, rotation, parent);
  // The checks see the copy after its onCreate and onEnable have run; a template without a source
  // file is reported by its name.
  BuildChecks::instance().run({copy}, *this, tmpl.sourceFile().empty() ? "template " + tmpl.name() : tmpl.sourceFile());
  return copy;
}

namespace {
struct DestroyAfter : Behaviour {};
}  // namespace

// Only queues the object: it stays live, and lookups still find it, until flushDestroyed().
// Queuing it twice is harmless, as the flush skips what is already destroyed.
void World::destroy(SceneObject* object, float delay) {
  if (!object || object->destroyed_ || object->world_ != this) return;
  if (delay > 0.0f) {
    // A hidden timer behaviour: destroying the object earlier cancels it with the object.
    auto& timer = object->addComponent<DestroyAfter>();
    struct Local {
      // A static function with parameters, because a coroutine keeps its own copies of those,
      // while the captures of a temporary lambda would be gone after the first suspension.
      static Routine run(World* w, SceneObject* o, float d) {
        co_await wait(d);
        w->destroy(o);
      }
    };
    if (timer.startRoutine(Local::run(this, object, delay)).valid()) return;
    // Inactive or pending objects run no routines: destroy at the end of this frame instead.
  }
  pendingDestroy_.push_back(object);
}

// Unlike an object, a behaviour gets its onDisable and onDestroy at once; only its memory waits
// for flushDestroyed(), since the hook lists may be in the middle of a pass over it.
void World::destroy(Component* component) {
  if (!component || component->destroyed_) return;
  auto* b = dynamic_cast<Behaviour*>(component);
  // Set before the hooks, so that an onDisable which destroys the same component again returns
  // early.
  component->destroyed_ = true;
  structureChanged();
  if (b) {
    if (b->created_ && b->enabled_ && b->object().activeInHierarchy_ && b->object().live_) b->onDisable();
    b->stopAllRoutines();
    if (b->created_) b->onDestroy();
    pendingComponentDestroy_.push_back(b);
  }
  needsCompaction_ = true;
}

void World::markDestroyed(SceneObject& o) {
  // Children first lose their hooks with the parent: disable pre-order, destroy pre-order.
  std::vector<SceneObject*> tree;
  collectTree(o, tree);
  // Every onDisable in the tree runs before the first object is marked, so those hooks still see
  // their whole tree undestroyed.
  for (SceneObject* t : tree)
    if (t->activeInHierarchy_ && t->live_ && !t->destroyed_) runDisable(*t);
  for (SceneObject* t : tree) {
    if (t->destroyed_) continue;
    t->destroyed_ = true;
    structureChanged();
    for (auto& c : t->components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (b && !c->destroyed_) {
        b->stopAllRoutines();
        c->destroyed_ = true;
        // A behaviour that was never active has had no onCreate, and so gets no onDestroy.
        if (b->created_) b->onDestroy();
      } else {
        c->destroyed_ = true;
      }
    }
  }
  needsCompaction_ = true;
}

void World::flushDestroyed() {
  // Destroy hooks may destroy more objects: loop until nothing is pending.
  while (!pendingDestroy_.empty()) {
    // The batch is moved out because onDestroy may push to pendingDestroy_, which would invalidate
    // a loop over it; new entries form the next batch.
    auto list = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (SceneObject* o : list)
      if (!o->destroyed_) markDestroyed(*o);
  }
  if (!needsCompaction_) return;
  // Must come before anything is freed: the lists would otherwise keep dangling pointers, and the
  // purge itself reads each behaviour.
  compactLists();
  // Free components destroyed on their own.
  for (Behaviour* b : pendingComponentDestroy_) {
    auto& list = b->object().components_;
    if (b->object().destroyed_) continue;  // freed with the object below
    std::erase_if(list, [b](const std::unique_ptr<Component>& c) { return c.get() == b; });
  }
  pendingComponentDestroy_.clear();
  // Free destroyed objects, children before parents so no object outlives its parent link.
  std::vector<std::unique_ptr<SceneObject>> dead;
  std::vector<std::unique_ptr<SceneObject>> alive;
  alive.reserve(objects_.size());
  for (auto& o : objects_) (o->destroyed_ ? dead : alive).push_back(std::move(o));
  objects_ = std::move(alive);
  // Makes findObjectsOfType() rescan instead of handing out cached pointers to freed components.
  structureChanged();
  // Newest first, as objects_ is in creation order.
  for (auto it = dead.rbegin(); it != dead.rend(); ++it) it->reset();
  needsCompaction_ = false;
}

// Start-queue entries leave only when destroyed, while the three hook lists also shed behaviours
// without the matching hook.
void World::compactLists() {
  auto gone = [](Behaviour* b) { return b->isDestroyed(); };
  std::erase_if(behaviours_, gone);
  std::erase_if(updateList_, [](Behaviour* b) { return b->isDestroyed() || !b->hasHook(Behaviour::kUpdate); });
  std::erase_if(fixedList_, [](Behaviour* b) { return b->isDestroyed() || !b->hasHook(Behaviour::kFixedUpdate); });
  std::erase_if(lateList_, [](Behaviour* b) { return b->isDestroyed() || !b->hasHook(Behaviour::kLateUpdate); });
  std::erase_if(startQueue_, gone);
}

void World::quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  Trace::emit("quit");
}

void World::keepAcrossScenes(SceneObject* object) {
  if (!object) return;
  SceneObject* root = object;
  while (root->parent()) root = root->parent();
  // The mark goes on the root because unloadScene() reads it only there; a mark on a child would
  // have no effect.
  root->keepAcrossScenes_ = true;
}

void World::unloadScene() {
  for (auto& o : objects_)
    if (!o->parent() && !o->keepAcrossScenes_ && !o->destroyed_) pendingDestroy_.push_back(o.get());
  flushDestroyed();
  // Systems hear of the unload after the flush, when the scene's objects are already freed.
  for (FrameSystem* s : systems_) s->sceneUnloaded(*this);
}

// "HUD/Panel" splits into the root name "HUD" and the rest "Panel". A plain name matches at any
// depth, first created first. When a path fails under one root, the search goes on to the next
// root of that name.
SceneObject* World::find(std::string_view nameOrPath) const {
  std::size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  for (auto& o : objects_) {
    if (!o->live_ || o->destroyed_ || o->name_ != first) continue;
    if (slash == std::string_view::npos) {
      if (o->activeInHierarchy_) return o.get();
      continue;
    }
    if (o->parent()) continue;  // a path starts at a root
    Transform* t = o->transform_.find(nameOrPath.substr(slash + 1));
    if (t && t->object().activeInHierarchy_) return &t->object();
  }
  return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->live_ && !o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (o->live_ && !o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// --- the frame ---------------------------------------------------------------------------------

void World::addSystem(FrameSystem* system) {
  systems_.push_back(system);
  // Stable, so systems of equal order keep the sequence in which they were added.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](FrameSystem* a, FrameSystem* b) { return a->order() < b->order(); });
}

void World::removeSystem(FrameSystem* system) { std::erase(systems_, system); }

void World::runStarts() {
  if (startQueue_.empty()) return;
  // Starts may instantiate objects that queue further starts; those run in the same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i];
    if (b->started_ || b->isDestroyed()) continue;
    // An inactive behaviour stays in the queue with its flag set and is tried again on the next
    // pass.
    if (!b->isActiveAndEnabled()) continue;
    b->started_ = true;
    b->onStart();
  }
  std::erase_if(startQueue_, [](Behaviour* b) {
    if (b->started_ || b->isDestroyed()) {
      b->queuedForStart_ = false;
      return true;
    }
    return false;
  });
}

// Runs one hook over the behaviours that have started and are active. The hook is asked for again
// after the call because it may vanish during it; such entries are erased after the loop, so that
// indices stay valid. Destroyed ones are left to compactLists().
template <class Fn>
void World::forEachHook(std::vector<Behaviour*>& list, Behaviour::Hook hook, Fn fn) {
  // Behaviours added during the pass wait for the next one.
  const std::size_t n = list.size();
  bool dropped = false;
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (!b->hasHook(hook)) {
      dropped = true;
      continue;
    }
    if (!b->started_ || !b->enabled_ || b->isDestroyed() || !b->object().activeInHierarchy_) continue;
    fn(b);
    if (!b->hasHook(hook)) dropped = true;
  }
  if (dropped) std::erase_if(list, [hook](Behaviour* b) { return !b->hasHook(hook) && !b->isDestroyed(); });
}

// Spends the frame's game time in fixed steps and keeps the remainder: at a step of 0.02, a delta
// of 0.05 runs two steps and carries about 0.01 over.
void World::runFixedSteps(float scaledDelta) {
  accumulator_ += scaledDelta;
  int steps = 0;
  const double step = fixedDeltaTime_;
  // The small tolerance lets a step run when rounding leaves the accumulator a hair short of it.
  while (accumulator_ + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
    accumulator_ -= step;
    ++steps;
    // While this is set, time() and deltaTime() answer with the fixed clock, so hooks shared with
    // update() read the right step.
    inFixedStep_ = true;
    fixedTime_ += step;
    runStarts();
    forEachHook(fixedList_, Behaviour::kFixedUpdate, [](Behaviour* b) { b->fixedUpdate(); });
    // Each phase is a loop of its own: every system finishes its preparation before the first one
    // steps.
    for (FrameSystem* s : systems_) s->beforePhysicsStep(*this, fixedDeltaTime_);
    for (FrameSystem* s : systems_) s->physicsStep(*this, fixedDeltaTime_);
    routines_.setClocks(time_, unscaledTime_);
    routines_.resumeFixedStep();
    for (FrameSystem* s : systems_) s->afterPhysicsStep(*this);
    inFixedStep_ = false;
  }
  // Steps beyond the cap are dropped, not carried into later frames.
  if (steps == kMaxFixedStepsPerFrame && accumulator_ >= step) accumulator_ = 0.0;
  lastFixedSteps_ = steps;
}

// One pass of the game. runStarts() comes before each group of hooks, because forEachHook() skips
// behaviours that have not started; an object spawned in update() can thus have its lateUpdate()
// in the same frame.
void World::frame(float realDelta) {
  makeCurrent();
  ++frameCount_;
  routines_.setFrame(frameCount_);
  // 1. input
  for (FrameSystem* s : systems_) s->beginFrame(*this);
  // 2. time
  unscaledDeltaTime_ = std::clamp(realDelta, 0.0f, kMaxDelta);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  // Waits begun from here on count from this frame's time.
  routines_.setClocks(time_, unscaledTime_);
  // 3. starts
  runStarts();
  // 4. physics steps
  runFixedSteps(deltaTime_);
  // 5. update
  runStarts();
  forEachHook(updateList_, Behaviour::kUpdate, [](Behaviour* b) { b->update(); });
  // 6. routines
  routines_.setClocks(time_, unscaledTime_);
  routines_.resumeFrame();
  // 7. animation (animators call onAnimatorMove and onAnimatorIK themselves)
  for (FrameSystem* s : systems_) s->animate(*this, deltaTime_);
  // 8. late update
  runStarts();
  forEachHook(lateList_, Behaviour::kLateUpdate, [](Behaviour* b) { b->lateUpdate(); });
  for (FrameSystem* s : systems_) s->afterLateUpdate(*this);
  // 9. destruction, then scene loads
  flushDestroyed();
  // Loads wait until here so that no hook pass is under way when a scene's objects are replaced.
  scenes_.processPending();
  for (FrameSystem* s : systems_) s->endFrame(*this);
  // 10. rendering
  for (FrameSystem* s : systems_) s->render(*this);
}

}  // namespace kb
