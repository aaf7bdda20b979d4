/*
 * Runs coroutine routines on a World and checks when they resume, in which clock they wait and
 * what ends them. A routine body runs up to its first wait inside startRoutine(); later
 * World::frame() calls resume it once its wait is over. Waiter holds the common bodies, which
 * report through member times, counters or a log, and the fixture's run() moves the clocks.
 */
#include <gtest/gtest.h>

#include "engine/core/recorder.h"

using namespace kb;

namespace {

struct Waiter : Behaviour {
  std::vector<std::string>* log = nullptr;
  // -1 means the routine has not ended.
  double endedAtGame = -1, endedAtReal = -1;
  Routine waitGame(float s) {
    co_await wait(s);
    endedAtGame = world().time();
    endedAtReal = world().unscaledTime();
  }
  Routine waitReal(float s) {
    co_await waitRealtime(s);
    endedAtReal = world().unscaledTime();
  }
  Routine forever(int* ticks) {
    for (;;) {
      co_await nextFrame();
      ++*ticks;
    }
  }
  Routine child() {
    log->push_back("child begins");
    co_await wait(0.1f);
    log->push_back("child ends");
  }
  Routine parent() {
    log->push_back("parent begins");
    co_await startRoutine(child());
    log->push_back("parent resumes");
  }
  Routine reusable(int* count) {
    // Shared by the loop's awaits, so a Wait must not keep its deadline in itself.
    static const Wait tick{0.25f};
    for (;;) {
      co_await tick;
      ++*count;
    }
  }
  Routine fixedSteps(int* steps) {
    for (;;) {
      co_await nextFixedStep();
      ++*steps;
    }
  }
};

struct Routines : ::testing::Test {
  World world;
  // Declared after world because the initialisers use the members above in order.
  SceneObject* obj = world.spawn("o");
  Waiter& w = obj->addComponent<Waiter>();
  void run(float seconds, float dt = 1.0f / 60) {
    // Rounds to the nearest frame: 0.15 s at 60 frames a second is 9 frames, 1.01 s is 61.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) world.frame(dt);
  }
};

TEST_F(Routines, OneSecondWaitLastsTwoSecondsAtHalfTimeScale) {
  world.setTimeScale(0.5f);
  w.startRoutine(w.waitGame(1.0f));
  run(1.9f);
  EXPECT_LT(w.endedAtGame, 0) << "still waiting after 1.9 s of real time";
  run(0.15f);
  // One second of game time at half scale is due at 2 s of real time, give or take a frame.
  EXPECT_NEAR(w.endedAtReal, 2.0, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(w.endedAtGame, 1.0, 1e-6);
}

TEST_F(Routines, WaitBegunInUpdateCountsFromThisFrame) {
  struct Starter : Behaviour {
    double began = -1, ended = -1;
    Routine waitHalf() {
      began = world().time();
      co_await wait(0.5f);
      ended = world().time();
    }
    void update() override {
      if (world().frameCount() == 10) startRoutine(waitHalf());
    }
  };
  auto& s = obj->addComponent<Starter>();
  run(1.0f);
  ASSERT_GE(s.ended, 0.0);
  EXPECT_GE(s.ended - s.began, 0.5 - 1e-6) << "never a frame early";
  EXPECT_LT(s.ended - s.began, 0.5 + 1.0 / 60);
}

TEST_F(Routines, NextFrameBegunInAFrameResumesInTheNextOne) {
  struct Blinker : Behaviour {
    std::vector<std::int64_t> frames;
    Routine blink() {
      for (int i = 0; i < 3; ++i) {
        co_await nextFrame();
        frames.push_back(world().frameCount());
      }
    }
    void onStart() override { startRoutine(blink()); }
  };
  auto& b = obj->addComponent<Blinker>();
  world.frame(1.0f / 60);  // onStart in frame 1
  run(0.1f);
  // A wait begun in frame 1 must not be satisfied by frame 1 itself.
  EXPECT_EQ(b.frames, (std::vector<std::int64_t>{2, 3, 4}));
}

TEST_F(Routines, RealtimeWaitIgnoresTimeScale) {
  world.setTimeScale(0.1f);
  w.startRoutine(w.waitReal(0.5f));
  // 31 frames move the game clock by about 0.05 s, far short of 0.5.
  run(0.51f);
  EXPECT_NEAR(w.endedAtReal, 0.5, 1.0 / 60 + 1e-6);
}

TEST_F(Routines, DeactivationStopsRoutinesButDisablingDoesNot) {
  int ticks = 0;
  w.startRoutine(w.forever(&ticks));
  run(0.1f);
  int before = ticks;
  w.setEnabled(false);
  run(0.1f);
  EXPECT_GT(ticks, before) << "a disabled behaviour's routines go on";
  obj->setActive(false);
  // Taken after deactivation, so a routine revived by reactivation would show as extra ticks.
  int stopped = ticks;
  run(0.1f);
  obj->setActive(true);
  run(0.1f);
  EXPECT_EQ(ticks, stopped) << "deactivation stops routines for good";
  EXPECT_EQ(w.runningRoutineCount(), 0u);
}

TEST_F(Routines, StartOnInactiveObjectRunsNothing) {
  obj->setActive(false);
  int ticks = 0;
  EXPECT_FALSE(w.startRoutine(w.forever(&ticks)).valid());
}

TEST_F(Routines, AwaitingAnotherRoutine) {
  std::vector<std::string> log;
  w.log = &log;
  w.startRoutine(w.parent());
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"})) << "start runs to the first wait";
  run(0.2f);
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes"}));
}

TEST_F(Routines, ReusableWaitAwaitedManyTimes) {
  int count = 0;
  w.startRoutine(w.reusable(&count));
  // Four waits of 15 frames need 60; the extra frame absorbs rounding.
  run(1.01f);
  EXPECT_EQ(count, 4);
}

TEST_F(Routines, NextFixedStepFollowsPhysicsSteps) {
  int steps = 0;
  w.startRoutine(w.fixedSteps(&steps));
  run(1.0f);
  // 1 s / 0.02 s gives 50 steps, with one resume per step.
  EXPECT_EQ(steps, 50);
}

TEST_F(Routines, DestroyedOwnerNeverResumes) {
  w.startRoutine(w.waitGame(0.1f));
  world.destroy(obj);
  run(0.5f);
  EXPECT_EQ(world.objects().size(), 0u);
  // The waiting entry must go with its owner, since resuming would touch a destroyed Waiter.
  EXPECT_EQ(world.routines().waitingCount(), 0u);
}

TEST_F(Routines, StoppingItselfFromInsideIsSafe) {
  struct SelfStop : Behaviour {
    int after = 0;
    Routine run() {
      co_await nextFrame();
      // Control is still inside the coroutine here, so its frame must outlive the stop until the
      // next co_await.
      object().setActive(false);  // stops this very routine
      ++after;
      co_await nextFrame();
      ++after;
    }
  };
  auto& s = obj->addComponent<SelfStop>();
  s.startRoutine(s.run());
  run(0.1f);
  EXPECT_EQ(s.after, 1) << "runs to its next wait, then never again";
}

}  // namespace
