/*
 * Drives World::frame() with chosen real frame lengths and checks how that time turns into game
 * time, physics steps and phase calls. The real delta is multiplied by the time scale, and physics
 * consumes the result in steps of 0.02 s, carrying the remainder over to later frames.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"

using namespace kb;

namespace {

struct StepCase {
  float frame;  // real seconds per frame
  float timeScale;
  int frames;
  int totalSteps;  // physics steps expected over all frames
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, CountPerFrameLength) {
  const StepCase c = GetParam();
  World world;
  world.setTimeScale(c.timeScale);
  int total = 0;
  for (int i = 0; i < c.frames; ++i) {
    world.frame(c.frame);
    // lastFixedSteps() covers the latest frame alone, so it is summed.
    total += world.lastFixedSteps();
  }
  EXPECT_EQ(total, c.totalSteps);
}

// Unless capped, the count is frames * length * scale / 0.02: 120 frames of 1/60 s at half speed
// are 1 s of game time, so 50 steps. A frame of 0.25 s would need 12 and stops at 8.
INSTANTIATE_TEST_SUITE_P(Frames, FixedSteps,
                         ::testing::Values(StepCase{1.0f / 60, 1.0f, 60, 50},   // some frames run none
                                           StepCase{0.02f, 1.0f, 10, 10},       // one each
                                           StepCase{0.05f, 1.0f, 4, 10},        // 2 or 3 a frame
                                           StepCase{1.0f / 60, 0.5f, 120, 50},  // slow motion
                                           StepCase{1.0f / 60, 0.0f, 30, 0},    // paused
                                           StepCase{0.25f, 1.0f, 1, 8},         // capped at 8
                                           StepCase{1.0f, 1.0f, 1, 8}));        // delta clamped, capped

TEST(Frame, DeltaTimeReadsFixedStepInsidePhysics) {
  struct Probe : Behaviour {
    float fixedDt = 0, frameDt = 0;
    void fixedUpdate() override { fixedDt = world().deltaTime(); }
    void update() override { frameDt = world().deltaTime(); }
  };
  World world;
  auto& p = world.spawn("p")->addComponent<Probe>();
  world.setTimeScale(0.5f);
  // 0.05 s at half scale is 0.025 s of game time, enough for one 0.02 s step, so both hooks run.
  world.frame(0.05f);
  EXPECT_FLOAT_EQ(p.fixedDt, 0.02f);
  EXPECT_FLOAT_EQ(p.frameDt, 0.025f);
}

TEST(Frame, SystemsRunInTheirPhases) {
  struct Sys : FrameSystem {
    std::string log;
    void beginFrame(World&) override { log += "B"; }
    void physicsStep(World&, float) override { log += "P"; }
    void animate(World&, float) override { log += "A"; }
    void afterLateUpdate(World&) override { log += "L"; }
    void endFrame(World&) override { log += "E"; }
  };
  World world;
  Sys sys;
  world.addSystem(&sys);
  // 0.04 s holds two physics steps, hence the double P.
  world.frame(0.04f);
  EXPECT_EQ(sys.log, "BPPALE");
}

}  // namespace
