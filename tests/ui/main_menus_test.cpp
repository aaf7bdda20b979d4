// MainMenus in a world built in code: progress, panels, tiles, the back key, rating.
#include "ui/main_menus.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "ads/event_log.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/services/ad_services.h"
#include "state/game_constants.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

// Progress lives in statics (GameConstants, the settings, the current store) that outlast a world.
// The constructor and destructor reset them so that no test starts with another's progress, while
// open() and reopen() leave GameConstants alone to imitate moving between scenes.
class MainMenusTest : public ::testing::Test {
 protected:
  MainMenusTest()
      : saveDir(fs::path(KB_BINARY_DIR) / "test-menus" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    // Clears what an earlier run saved under this test's name; otherwise a fresh store would
    // already hold progress.
    fs::remove_all(saveDir);
    GameConstants::resetToInitialValues();
    kb::Settings::instance().clear();
    // The settings go in before loadSettings, so that it finds them.
    kb::Settings::instance().set("headless", "true");
    kb::Settings::instance().set("Game_Package_Name", "com.keepblade.game");
    GameConstants::loadSettings();
  }
  ~MainMenusTest() override {
    // The current store is a raw pointer to a member, so it is cleared before that member is
    // destroyed.
    kb::KeyValueStore::setCurrent(nullptr);
    GameConstants::resetToInitialValues();
  }

  // The menu scene as the data builds it: panels, nine tiles with their locks, an ads manager.
  MainMenus& open(std::map<std::string, int> stored = {}) {
    auto world = std::make_unique<kb::World>();
    input = std::make_unique<kb::Input>();
    input->install(*world);
    kb::AdServicesConfig ads;
    ads.visible = false;
    // With no delays, no test has to run frames while ads get ready.
    ads.placementReadyDelay = ads.networkLoadDelay = ads.placementBannerReadyDelay = 0.0f;
    kb::AdServices::install(*world, ads);
    store = std::make_unique<kb::KeyValueStore>(saveDir.string());
    // Stored values are written before the menu is activated, since it takes its progress from the
    // current store on starting.
    for (auto& [k, v] : stored) store->setInt(k, v);
    kb::KeyValueStore::setCurrent(store.get());
    w = std::move(world);
    kb::SceneObject* adsObject = w->createObject("Ads");
    adsObject->addComponent<AdsManager>();
    // The ads manager goes live before the menu, so its instance exists by the time the menu
    // starts.
    w->activate(*adsObject);
    kb::SceneObject* root = w->createObject("Menu");
    auto& menu = root->addComponent<MainMenus>();
    menu.mainMenu = w->createObject("MainMenuPanel", root);
    menu.levelSelectionMenu = w->createObject("LevelSelectionPanel", root);
    menu.rateUsBtn = w->createObject("RateUsButton", menu.mainMenu);
    menu.levels = w->createObject("Levels", menu.levelSelectionMenu);
    for (int i = 0; i < GameConstants::Total_Levels_In_Game; ++i) {
      kb::SceneObject* tile = w->createObject("Level" + std::to_string(i), menu.levels);
      // The lock must stay the tile's first child: locks() reads child 0.
      w->createObject("Lock", tile);
    }
    // The menu's object fields are all set by now. Activation and one frame let it start, so
    // callers get a menu already in its opening state.
    w->activate(*root);
    w->frame(kFrame);
    return menu;
  }
  // True means the lock is showing, so the level is closed; entries follow the tile order.
  std::vector<bool> locks(MainMenus& m) const {
    std::vector<bool> out;
    for (kb::Transform* t : m.levels->transform().children()) out.push_back(t->child(0)->object().activeSelf());
    return out;
  }
  // Only closes the world, then its input; the test calls open() for the next visit. GameConstants
  // keeps its values in between, as on a change of scene.
  void reopen() {
    w.reset();
    input.reset();
  }

  // Declared first and so destroyed last, after the world whose events it records.
  kbtest::EventLog log;
  fs::path saveDir;
  std::unique_ptr<kb::KeyValueStore> store;
  std::unique_ptr<kb::World> w;
  std::unique_ptr<kb::Input> input;
};

TEST_F(MainMenusTest, AFreshStoreOpensOnlyLevelZeroAndIsSavedOnce) {
  MainMenus& m = open();
  EXPECT_EQ(GameConstants::unlockedLevel, 0);
  EXPECT_EQ(GameConstants::currentLevel, 0);
  EXPECT_TRUE(log.logged("CL:0"));
  EXPECT_TRUE(fs::exists(saveDir / "store.txt")) << "the store was saved";
  EXPECT_EQ(locks(m), (std::vector<bool>{false, true, true, true, true, true, true, true, true}));
  EXPECT_TRUE(m.mainMenu->activeSelf());
  EXPECT_FALSE(m.levelSelectionMenu->activeSelf());
  EXPECT_EQ(w->timeScale(), 1.0f);
}

TEST_F(MainMenusTest, StoredProgressIsReadOncePerRun) {
  MainMenus& m = open({{"unlockedLevel_ep", 3}});
  EXPECT_TRUE(log.logged("CL:3"));
  EXPECT_EQ(GameConstants::currentLevel, 3);
  EXPECT_EQ(locks(m), (std::vector<bool>{false, false, false, false, true, true, true, true, true}));
  reopen();
  // The store now says 6 but memory still says 3, so tile 4, which 6 would open, stays locked.
  MainMenus& again = open({{"unlockedLevel_ep", 6}});
  EXPECT_EQ(GameConstants::unlockedLevel, 3) << "a later visit trusts the value in memory";
  EXPECT_EQ(locks(again)[4], true);
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "CL:3"), 1);
}

TEST_F(MainMenusTest, ComingBackThroughHomeOpensLevelSelectionOnce) {
  // This visit uses up the first start, so the next one counts as a return.
  open();
  reopen();
  GameConstants::isLevelSelectionMenu = true;
  MainMenus& m = open();
  EXPECT_FALSE(m.mainMenu->activeSelf());
  EXPECT_TRUE(m.levelSelectionMenu->activeSelf());
  EXPECT_FALSE(GameConstants::isLevelSelectionMenu);
  reopen();
  MainMenus& later = open();
  EXPECT_TRUE(later.mainMenu->activeSelf()) << "the level-selection return opens the main panel";
}

TEST_F(MainMenusTest, BackOnLevelSelectionCountsOneAdStepThenBackOnTheMainPanelQuits) {
  MainMenus& m = open();
  m.PlayGame();
  ASSERT_TRUE(m.levelSelectionMenu->activeSelf());
  // Compared as a difference, because opening the menu may already have moved the counter.
  const int before = AdsManager::Instance()->currentAdCounter;
  input->backKey();
  w->frame(kFrame);
  EXPECT_EQ(AdsManager::Instance()->currentAdCounter, before + 1);
  EXPECT_TRUE(m.mainMenu->activeSelf());
  EXPECT_FALSE(m.levelSelectionMenu->activeSelf());
  EXPECT_FALSE(w->quitRequested());
  // A frame without a new press: were the first press still in force, the main panel, now showing,
  // would quit.
  w->frame(kFrame);
  EXPECT_FALSE(w->quitRequested()) << "one press acts once";
  input->backKey();
  w->frame(kFrame);
  EXPECT_TRUE(w->quitRequested());
  EXPECT_EQ(log.of("quit").size(), 1u);
}

TEST_F(MainMenusTest, TheExitButtonActsLikeTheBackKey) {
  MainMenus& m = open();
  m.PlayGame();
  m.ExistGame();
  EXPECT_TRUE(m.mainMenu->activeSelf());
  EXPECT_FALSE(w->quitRequested());
  m.ExistGame();
  EXPECT_TRUE(w->quitRequested());
}

TEST_F(MainMenusTest, RatingOpensTheStorePageStoresItAndHidesTheButtonForLaterStarts) {
  MainMenus& m = open();
  m.RateUs();
  ASSERT_EQ(log.of("url").size(), 1u);
  EXPECT_EQ(log.of("url")[0].url, "market://details?id=com.keepblade.game");
  EXPECT_FALSE(m.rateUsBtn->activeSelf());
  reopen();
  // Drops the store held in memory, so the next open() has to read the saved file.
  store.reset();
  // Statics survive reopen(), so this is cleared by hand to imitate a new start of the program.
  GameConstants::isGamePlayVisited = false;
  MainMenus& next = open();
  EXPECT_FALSE(next.rateUsBtn->activeSelf()) << "read back from the saved store";
}

TEST_F(MainMenusTest, PlayLevelTakesOnlyUnlockedLevelsAndAlwaysGoesThroughLoading) {
  struct Case {
    int tile;
    int currentLevel;
  };
  MainMenus& m = open({{"unlockedLevel_ep", 4}});
  // Starts at a level that differs from the first case's, so that case shows a real change.
  GameConstants::currentLevel = 2;
  // With level 4 unlocked, tiles 3, 4 and 0 are taken. Tile 5 is locked and -1 and 9 are no tiles,
  // so each keeps the level chosen before it: 4, 4 and 0.
  for (Case c : {Case{3, 3}, Case{4, 4}, Case{5, 4}, Case{-1, 4}, Case{0, 0}, Case{9, 0}}) {
    // Put back before each tap, so "GamePlay" below comes from this call, even for a refused tile.
    GameConstants::currentScene = GameConstants::MAIN_SCREEN;
    m.PlayLevel(c.tile);
    EXPECT_EQ(GameConstants::currentLevel, c.currentLevel) << "tile " << c.tile;
    EXPECT_EQ(GameConstants::currentScene, "GamePlay");
    EXPECT_TRUE(w->scenes().hasPendingLoad());
  }
}

}  // namespace
