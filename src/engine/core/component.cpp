/*
 * Ties a behaviour to its world: switching it on or off drives its hooks, and its routines are
 * handed to the world's scheduler. The behaviour's list shares each routine's state with the
 * handles given out, and finished entries may stay in it until the next start prunes them.
 */
#include "engine/core/component.h"

#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"

namespace kb {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return *object_->world(); }

Behaviour::~Behaviour() {
  // The World stops routines at destruction; this only covers objects that never went live.
  for (auto& r : routines_)
    if (r->scheduler) r->scheduler->stop(r);
}

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  SceneObject& o = object();
  // The flag is already stored, so an object that is not live or active keeps the new setting
  // without a hook running.
  if (!o.isLive() || !o.activeInHierarchy() || isDestroyed()) return;
  if (on) {
    o.world()->enliven(*this);
  } else {
    onDisable();
  }
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !isDestroyed() && object().activeInHierarchy() && object().isLive();
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
  SceneObject& o = object();
  if (!o.isLive() || !o.activeInHierarchy() || isDestroyed() || !o.world()) return {};
  // Finished routines are pruned here so the list stays short.
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
  auto state = o.world()->routines().start(this, std::move(routine));
  // A routine that never waits has already finished inside start, so it is not kept.
  if (!state->finished) routines_.push_back(state);
  return RoutineHandle(state);
}

void Behaviour::stopRoutine(const RoutineHandle& handle) {
  if (!handle.valid() || handle.state()->owner != this) return;
  handle.state()->scheduler->stop(handle.state());
}

void Behaviour::stopAllRoutines() {
  // The list is moved out first, so a change to routines_ during a stop cannot upset this loop.
  auto list = std::move(routines_);
  routines_.clear();
  for (auto& r : list)
    if (!r->finished) r->scheduler->stop(r);
}

std::size_t Behaviour::runningRoutineCount() const {
  std::size_t n = 0;
  for (auto& r : routines_) n += r->finished ? 0 : 1;
  return n;
}

}  // namespace kb
