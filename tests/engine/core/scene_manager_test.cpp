#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/core.h"

using namespace kb;

namespace {

// A scene source whose scenes take `slices` calls of advance() to prepare, each `stepTime` long.
struct FakeBuild : SceneBuild {
  std::string name;
  int slices, done = 0;
  std::chrono::microseconds stepTime{0};
  float advance() override {
    std::this_thread::sleep_for(stepTime);
    if (done < slices) ++done;
    return static_cast<float>(done) / static_cast<float>(slices);
  }
  void instantiate(World& w) override { w.spawn(name + "Root"); }
};

struct FakeSource : SceneSource {
  int slices = 4;
  std::chrono::microseconds stepTime{0};
  std::vector<std::string> sceneNames() const override { return {"Splash", "MainMenu", "Loading", "GamePlay"}; }
  std::unique_ptr<SceneBuild> open(const std::string& name) override {
    auto b = std::make_unique<FakeBuild>();
    b->name = name;
    b->slices = slices;
    b->stepTime = stepTime;
    return b;
  }
};

struct Scenes : ::testing::Test {
  World world;
  FakeSource source;
  std::vector<std::string> loaded;
  void SetUp() override {
    world.scenes().setSource(&source);
    world.scenes().onSceneLoaded([this](const std::string& n) { loaded.push_back(n); });
  }
};

TEST_F(Scenes, ImmediateLoadHappensAtTheEndOfTheFrame) {
  world.scenes().loadNow("MainMenu");
  // Queued until the frame ends, whereas loadNow() above has already taken effect, so the first
  // root is still found.
  world.scenes().loadScene("Loading");
  EXPECT_NE(world.find("MainMenuRoot"), nullptr);
  world.frame(1.0f / 60);
  EXPECT_EQ(world.find("MainMenuRoot"), nullptr);
  EXPECT_NE(world.find("LoadingRoot"), nullptr);
  EXPECT_EQ(world.scenes().activeSceneName(), "Loading");
  EXPECT_EQ(world.scenes().activeSceneIndex(), 2);
  EXPECT_EQ(loaded, (std::vector<std::string>{"MainMenu", "Loading"}));
}

TEST_F(Scenes, LoadByBuildIndex) {
  world.scenes().loadScene(3);
  world.frame(1.0f / 60);
  EXPECT_EQ(world.scenes().activeSceneName(), "GamePlay");
  // A bad index throws at the call, before a frame runs.
  EXPECT_THROW(world.scenes().loadScene(9), DataError);
}

TEST_F(Scenes, BackgroundLoadReportsProgressThenActivates) {
  world.scenes().loadNow("Loading");
  auto op = world.scenes().loadSceneAsync("GamePlay");
  std::vector<float> progress;
  for (int i = 0; i < 6 && !op->isDone; ++i) {
    world.frame(1.0f / 60);
    progress.push_back(op->progress);
  }
  // Preparation fills the first 0.9: four slices give 0.25 * 0.9 = 0.225 and so on, and activation
  // in the fifth frame brings 1.0.
  const std::vector<float> expected{0.225f, 0.45f, 0.675f, 0.9f, 1.0f};
  ASSERT_EQ(progress.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6f);
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(world.find("GamePlayRoot"), nullptr);
  EXPECT_EQ(world.find("LoadingRoot"), nullptr);
}

TEST_F(Scenes, BackgroundLoadWaitsForActivation) {
  auto op = world.scenes().loadSceneAsync("GamePlay");
  op->allowSceneActivation = false;
  // Ten frames exceed the four slices, so the load is ready and held at 0.9.
  for (int i = 0; i < 10; ++i) world.frame(1.0f / 60);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  op->allowSceneActivation = true;
  world.frame(1.0f / 60);
  EXPECT_TRUE(op->isDone);
}

// The steps of each frame's slice until the scene is prepared, then the frame that activates it.
std::vector<int> slicesOf(World& world, const std::function<void(int frame)>& beforeFrame = {}) {
  auto op = world.scenes().loadSceneAsync("GamePlay");
  std::vector<int> steps;
  for (int f = 0; f < 50 && !op->isDone; ++f) {
    if (beforeFrame) beforeFrame(f);
    world.frame(1.0f / 60);
    steps.push_back(world.scenes().stepsLastFrame());
  }
  EXPECT_TRUE(op->isDone);
  return steps;
}

TEST_F(Scenes, ASliceTakesOneStepABudgetsWorthOrTheStepsItIsGiven) {
  source.slices = 10;
  EXPECT_EQ(slicesOf(world), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
  // A budget that ten steps fit easily: one frame prepares it all, the next activates.
  world.scenes().setSliceBudget(10.0);
  EXPECT_EQ(slicesOf(world), (std::vector<int>{10, 0}));
  // Steps longer than the budget: still one a frame, so a load always moves on.
  source.stepTime = std::chrono::microseconds(2000);
  world.scenes().setSliceBudget(0.0005);
  EXPECT_EQ(slicesOf(world), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
  // Given counts win over the budget; more than the scene needs ends at its last step.
  const int given[] = {3, 1, 4, 9};
  EXPECT_EQ(slicesOf(world, [&](int f) { world.scenes().setStepsOfNextSlice(given[f % 4]); }),
            (std::vector<int>{3, 1, 4, 2, 0}));
}

}  // namespace
