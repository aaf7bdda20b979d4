#pragma once
// RoutineScheduler: starts, resumes and stops routines for one World.
// Game-time and real-time waits live in min-heaps ordered by wake time, then by the order in which
// they began to wait, so the resume order is deterministic.
#include <cstdint>
#include <memory>
#include <queue>
#include <vector>

#include "engine/core/routine.h"

namespace kb {

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  std::shared_ptr<RoutineState> start(Behaviour* owner, Routine routine);
  // Stops a routine; its frame is destroyed now, or as soon as it suspends if it is running.
  void stop(const std::shared_ptr<RoutineState>& state);

  // Clock the waits compare against; set by the World before each resume pass.
  void setClocks(double gameTime, double realTime) {
    gameTime_ = gameTime;
    realTime_ = realTime;
  }
  // The frame now running: a next-frame wait begun in it resumes in a later frame's pass.
  void setFrame(std::int64_t frame) { frame_ = frame; }
  // Step 6 of the frame: due game-time waits, due real-time waits, then next-frame waits.
  void resumeFrame();
  // After each physics step.
  void resumeFixedStep();

  std::size_t waitingCount() const { return gameTimers_.size() + realTimers_.size(); }

  // Used by the awaitables.
  void waitGame(Routine::Handle h, float seconds);
  void waitReal(Routine::Handle h, float seconds);
  void waitNextFrame(Routine::Handle h);
  void waitNextFixed(Routine::Handle h);
  void waitFor(Routine::Handle h, const std::shared_ptr<RoutineState>& target);

 private:
  struct Timer {
    double wake;
    std::uint64_t seq;
    std::shared_ptr<RoutineState> state;
    bool operator>(const Timer& o) const { return wake != o.wake ? wake > o.wake : seq > o.seq; }
  };
  using TimerHeap = std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>>;

  void resume(const std::shared_ptr<RoutineState>& s);
  void finish(const std::shared_ptr<RoutineState>& s);
  void drainTimers(TimerHeap& heap, double now);
  static std::shared_ptr<RoutineState> stateOf(Routine::Handle h);

  TimerHeap gameTimers_;
  TimerHeap realTimers_;
  std::vector<std::pair<std::int64_t, std::shared_ptr<RoutineState>>> nextFrame_;  // frame begun, routine
  std::vector<std::shared_ptr<RoutineState>> nextFixed_;
  double gameTime_ = 0.0;
  double realTime_ = 0.0;
  std::uint64_t seq_ = 0;
  std::int64_t frame_ = 0;
};

}  // namespace kb
