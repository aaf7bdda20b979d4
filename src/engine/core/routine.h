#pragma once
// Timed routines: C++20 coroutines that wait in game time, real time, for the next frame, the next
// physics step or another routine. A routine belongs to the behaviour that started it and dies with
// it; nothing ever resumes into a destroyed or deactivated object.
//
//   Routine blink() {
//     for (;;) { co_await wait(0.5f); toggle(); }
//   }
//   startRoutine(blink());
//
// Game-time waits sit in a timer queue: a waiting routine costs nothing per frame.
#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

namespace kb {

class Behaviour;
class RoutineScheduler;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state;
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::exception_ptr error;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  ~Routine();

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Shared state of a started routine; kept alive by its owner, its waiters and the timer queues.
struct RoutineState {
  Routine::Handle handle;
  Behaviour* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  bool running = false;    // inside resume()
  bool finished = false;   // ran to its end or was stopped
  bool cancelled = false;  // stop requested while running
  std::vector<std::shared_ptr<RoutineState>> waiters;
};

// A started routine. Awaiting it suspends until the routine ends (or is stopped).
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool valid() const { return state_ != nullptr; }
  bool done() const { return !state_ || state_->finished; }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

  bool await_ready() const noexcept { return done(); }
  void await_suspend(Routine::Handle waiter);
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<RoutineState> state_;
};

// Awaitables. Each may be made once and awaited many times (a reusable wait).
struct Wait {  // seconds of game time, stretched by the time scale
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitRealtime {  // seconds of unscaled time
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

inline Wait wait(float seconds) { return Wait{seconds}; }
inline WaitRealtime waitRealtime(float seconds) { return WaitRealtime{seconds}; }
inline NextFrame nextFrame() { return {}; }
inline NextFixedStep nextFixedStep() { return {}; }

}  // namespace kb
