// The splash and loading scenes' controllers over a scene source made in code.
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "engine/core/core.h"
#include "engine/platform/services/ad_services.h"
#include "engine/platform/services/video_player.h"
#include "state/game_constants.h"
#include "ui/game_splash.h"
#include "ui/hub.h"
#include "ui/loading.h"
#include "ui/ui_back.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Scenes that take `slices` frames to prepare and hold one object named after the scene; the
// loading scene holds a Loading with its indicator, the splash a GameSplash.
class Scenes : public kb::SceneSource {
 public:
  // Number of advance() calls until a build reports it is ready: with 5, four calls return 0.5 and
  // the fifth returns 1.
  int slices = 5;
  // Read when the Splash scene is instantiated, so a test must set it before loading that scene.
  std::string video;
  // The order matters: a position in this list is the scene's build index, so 3 is GamePlay and 0
  // is Splash.
  std::vector<std::string> sceneNames() const override { return {"Splash", "MainMenu", "Loading", "GamePlay"}; }
  // Each open gives a fresh build with its own countdown. The build points back to this source,
  // which must therefore outlive it.
  std::unique_ptr<kb::SceneBuild> open(const std::string& name) override {
    struct Build : kb::SceneBuild {
      const Scenes* owner;
      std::string name;
      int left;
      float advance() override { return --left <= 0 ? 1.0f : 0.5f; }
      void instantiate(kb::World& w) override {
        kb::SceneObject* root = w.createObject(name);
        if (name == "Loading") {
          kb::SceneObject* indicator = w.createObject("Indicator", root);
          root->addComponent<Loading>().mStart = indicator;
        }
        if (name == "Splash") root->addComponent<GameSplash>().videoName = owner->video;
        // Activation comes last, so the controllers start with mStart and videoName already set.
        w.activate(*root);
      }
    };
    auto b = std::make_unique<Build>();
    b->owner = this;
    b->name = name;
    b->left = slices;
    return b;
  }
};

class ChainTest : public ::testing::Test {
 protected:
  // GameConstants is static and outlives a test, so it is reset here and again in the destructor
  // to keep tests independent of their order.
  ChainTest() {
    GameConstants::resetToInitialValues();
    world.scenes().setSource(&source);
    world.assets().setDataDir(KB_SOURCE_DIR "/data");
    kb::AdServicesConfig c;
    c.visible = false;
    kb::AdServices::install(world, c);
    kb::SceneObject* ads = world.createObject("Ads");
    ads->addComponent<AdsManager>();
    world.activate(*ads);
  }
  ~ChainTest() override { GameConstants::resetToInitialValues(); }
  std::string active() const { return world.scenes().activeSceneName(); }

  // Declared before the world and so destroyed after it, because the world holds a pointer to this
  // source.
  Scenes source;
  kb::World world;
};

TEST_F(ChainTest, SplashWithoutVideoLoadsTheNextSceneDirectlyAtOnce) {
  world.scenes().loadNow("Splash");
  // Three frames are 0.05 s, enough for the 0.01 s wait but fewer than the five slices, so a scene
  // prepared one slice a frame would not be up in time.
  for (int i = 0; i < 3 && active() == "Splash"; ++i) world.frame(kFrame);
  EXPECT_EQ(active(), "MainMenu") << "0.01 s later, not through Loading";
}

TEST_F(ChainTest, SplashWaitsForItsVideoToEnd) {
  source.video = "title";
  world.scenes().loadNow("Splash");
  world.frame(kFrame);
  ASSERT_TRUE(kb::VideoPlayer::of(world).isPlaying());
  while (world.unscaledTime() < 4.4) world.frame(kFrame);
  // The two checks bracket the end of the video between 4.4 and 4.6 s.
  EXPECT_EQ(active(), "Splash");
  while (world.unscaledTime() < 4.6) world.frame(kFrame);
  EXPECT_EQ(active(), "MainMenu");
}

TEST_F(ChainTest, LoadingCountsOneAdStepAndBlinksEachFrameUntilTheSceneIsReady) {
  // Names the scene that Loading goes on to.
  GameConstants::currentScene = "GamePlay";
  world.scenes().loadNow("Loading");
  // Read after the scene is loaded but before its first frame, so the step counted below has to
  // happen while frames run.
  const int counter = AdsManager::Instance()->currentAdCounter;
  kb::SceneObject* indicator = world.find("Loading/Indicator");
  ASSERT_NE(indicator, nullptr);
  std::string blinks;
  // The active scene is checked before the indicator is touched, as the indicator belongs to the
  // loading scene. The cap of 30 frames ends the loop if the change never comes.
  while (active() == "Loading" && world.frameCount() < 30) {
    blinks += indicator->activeSelf() ? '1' : '0';
    world.frame(kFrame);
  }
  EXPECT_EQ(active(), "GamePlay");
  EXPECT_EQ(AdsManager::Instance()->currentAdCounter, counter + 1) << "one step, on the loading scene's start";
  EXPECT_GE(blinks.size(), 5u);
  // Neighbouring samples must differ, so only a strict alternation such as 10101 passes.
  for (std::size_t i = 1; i < blinks.size(); ++i) EXPECT_NE(blinks[i], blinks[i - 1]) << blinks;
}

TEST_F(ChainTest, TheWiringLoadersLoadByBuildIndex) {
  world.scenes().loadNow("MainMenu");
  kb::SceneObject* o = world.spawn("Loaders");
  auto& hub = o->addComponent<HUB>();
  // Both loaders sit on this object and are still used after MainMenu has been replaced, so it has
  // to survive the scene change.
  world.keepAcrossScenes(o);
  auto& back = o->addComponent<UI_Back>();
  hub.LoadScene(3);
  world.frame(kFrame);
  EXPECT_EQ(active(), "GamePlay");
  back.LoadHUB();
  world.frame(kFrame);
  EXPECT_EQ(active(), "Splash");
}

}  // namespace
