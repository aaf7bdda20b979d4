/*
 * Runs a routine until it waits, parks its state, and resumes it when the wait is over. Each
 * awaitable finds the scheduler through the promise and puts the state in a timer heap, a frame or
 * physics-step list, or the waiters of another routine. resumeFrame() and resumeFixedStep() take
 * out what is due and pass it to resume(), which calls finish() once the routine has ended or been
 * cancelled. The clocks and the frame number must be set before resumeFrame(), since it compares
 * waits against them.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace kb {

Routine Routine::promise_type::get_return_object() { return Routine(Handle::from_promise(*this)); }

Routine::~Routine() {
  if (h_) h_.destroy();  // never started
}

RoutineScheduler::~RoutineScheduler() {
  // Destroy every suspended frame still queued; owners are gone or going.
  auto kill = [](const std::shared_ptr<RoutineState>& s) {
    if (s && !s->finished) {
      s->finished = true;
      if (s->handle) s->handle.destroy();
      s->handle = nullptr;
    }
  };
  while (!gameTimers_.empty()) kill(gameTimers_.top().state), gameTimers_.pop();
  while (!realTimers_.empty()) kill(realTimers_.top().state), realTimers_.pop();
  for (auto& [frame, s] : nextFrame_) kill(s);
  for (auto& s : nextFixed_) kill(s);
}

std::shared_ptr<RoutineState> RoutineScheduler::stateOf(Routine::Handle h) { return h.promise().state; }

std::shared_ptr<RoutineState> RoutineScheduler::start(Behaviour* owner, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.h_;
  // Ownership of the frame moves to the state; otherwise the Routine's destructor would destroy it
  // when start() returns.
  routine.h_ = nullptr;
  state->owner = owner;
  state->scheduler = this;
  // Must be set before the first resume, because a wait reaches its scheduler through the promise.
  // It also makes a cycle, state to frame to state, which finish() breaks.
  state->handle.promise().state = state;
  // The routine runs up to its first wait inside this call, so it may already be finished on
  // return, and an exception thrown that early leaves through start().
  resume(state);
  return state;
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineState>& s) {
  // stop() leaves entries in the queues, so a stopped routine can still come up as due; it is
  // dropped here.
  if (s->finished || !s->handle) return;
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (s->cancelled || s->handle.done()) {
    // The exception is copied out first because finish() destroys the promise that holds it. It is
    // rethrown only after the waiters have been resumed.
    std::exception_ptr error = s->handle.done() ? s->handle.promise().error : nullptr;
    finish(s);
    if (error) std::rethrow_exception(error);
  }
}

void RoutineScheduler::finish(const std::shared_ptr<RoutineState>& s) {
  if (s->finished) return;
  // Set before the frame is destroyed, so that a stop() reached from a destructor in the frame, or
  // from a waiter, returns at once.
  s->finished = true;
  // Break the promise's reference to its own state before destroying the frame.
  auto h = s->handle;
  s->handle = nullptr;
  if (h) {
    h.promise().state.reset();
    h.destroy();
  }
  // Waiters resume inside this call, whether the routine ran to its end or was stopped.
  auto waiters = std::move(s->waiters);
  s->waiters.clear();
  for (auto& w : waiters)
    if (!w->finished) resume(w);
}

void RoutineScheduler::stop(const std::shared_ptr<RoutineState>& s) {
  if (!s || s->finished) return;
  if (s->running) {
    s->cancelled = true;  // finished by resume() once the frame suspends
    return;
  }
  finish(s);
}

void RoutineScheduler::waitGame(Routine::Handle h, float seconds) {
  auto s = stateOf(h);
  // A cancelled routine is not queued: resume() finishes it as soon as this suspension hands back
  // control.
  if (s->cancelled) return;
  gameTimers_.push(Timer{gameTime_ + std::max(0.0f, seconds), seq_++, s});
}

void RoutineScheduler::waitReal(Routine::Handle h, float seconds) {
  auto s = stateOf(h);
  if (s->cancelled) return;
  realTimers_.push(Timer{realTime_ + std::max(0.0f, seconds), seq_++, s});
}

void RoutineScheduler::waitNextFrame(Routine::Handle h) {
  auto s = stateOf(h);
  if (!s->cancelled) nextFrame_.emplace_back(frame_, s);
}

void RoutineScheduler::waitNextFixed(Routine::Handle h) {
  auto s = stateOf(h);
  if (!s->cancelled) nextFixed_.push_back(s);
}

void RoutineScheduler::waitFor(Routine::Handle h, const std::shared_ptr<RoutineState>& target) {
  auto s = stateOf(h);
  if (s->cancelled) return;
  target->waiters.push_back(s);
}

void RoutineScheduler::drainTimers(TimerHeap& heap, double now) {
  // Collect first: waits begun while resuming are due in a later frame at the earliest.
  constexpr double kEpsilon = 1e-6;
  std::vector<std::shared_ptr<RoutineState>> due;
  // The margin absorbs rounding in the clock: at 0.9999995 a wait due at 1.0 already fires.
  while (!heap.empty() && heap.top().wake <= now + kEpsilon) {
    due.push_back(heap.top().state);
    heap.pop();
  }
  for (auto& s : due) resume(s);
}

void RoutineScheduler::resumeFrame() {
  drainTimers(gameTimers_, gameTime_);
  drainTimers(realTimers_, realTime_);
  // Only waits begun in an earlier frame: one begun in this frame's hooks waits for the next pass.
  std::vector<std::shared_ptr<RoutineState>> due;
  std::erase_if(nextFrame_, [&](auto& entry) {
    // A wait begun in frame 7 stays queued while frame_ is 7 and is taken once frame_ is 8.
    if (entry.first >= frame_) return false;
    due.push_back(std::move(entry.second));
    return true;
  });
  for (auto& s : due) resume(s);
}

void RoutineScheduler::resumeFixedStep() {
  // The list is moved out first, so a routine that waits again joins the emptied member and
  // resumes after the next step, without changing the list being walked.
  auto list = std::move(nextFixed_);
  nextFixed_.clear();
  for (auto& s : list) resume(s);
}

void RoutineHandle::await_suspend(Routine::Handle waiter) { state_->scheduler->waitFor(waiter, state_); }

namespace {
RoutineScheduler& schedulerOf(Routine::Handle h) { return *h.promise().state->scheduler; }
}  // namespace

void Wait::await_suspend(Routine::Handle h) const { schedulerOf(h).waitGame(h, seconds); }
void WaitRealtime::await_suspend(Routine::Handle h) const { schedulerOf(h).waitReal(h, seconds); }
void NextFrame::await_suspend(Routine::Handle h) const { schedulerOf(h).waitNextFrame(h); }
void NextFixedStep::await_suspend(Routine::Handle h) const { schedulerOf(h).waitNextFixed(h); }

}  // namespace kb
