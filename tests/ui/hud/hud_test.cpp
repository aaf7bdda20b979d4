// The HUD over a small scene built in code: its layers, panels, buttons, texts and a hero.
#include <gtest/gtest.h>

#include "engine/anim/anim.h"

#include <filesystem>

#include "app/game_app.h"
#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "hero/hero_ctrl.h"
#include "state/game_constants.h"
#include "ui/hud/hud.h"

using kb::SceneObject;
using Menu = HUD::GP_Menus;

namespace {

// Builds by hand the smallest scene a HUD can run on, so that a test can set the game state or
// call a HUD method, step whole frames and look at the result. GameConstants and the current
// key-value store are global, which is why SetUp resets both for each test.
struct HudFixture : ::testing::Test {
  // Declared before the physics and the input, which attach to it, so it is destroyed after them.
  kb::World world;
  std::unique_ptr<kb::PhysicsWorld> physics = std::make_unique<kb::PhysicsWorld>(world);
  kb::Input input;
  std::unique_ptr<kb::KeyValueStore> store;
  HUD* hud = nullptr;
  HeroCtrl* hero = nullptr;
  SceneObject* ninja = nullptr;
  std::vector<SceneObject*> panels;

  // The button is a new child object of the parent, so a test can show, hide or search it by name
  // like one from the template.
  kb::Button* button(SceneObject* parent, const std::string& name) {
    SceneObject* o = world.createObject(name, parent);
    return &o->addComponent<kb::Button>();
  }
  kb::Text* text(SceneObject* parent, const std::string& name) {
    SceneObject* o = world.createObject(name, parent);
    return &o->addComponent<kb::Text>();
  }

  void SetUp() override {
    app::GameApp::registerAllTypes();
    GameConstants::resetToInitialValues();
    kb::installData(world, app::GameApp::defaultDataDir());  // leaving a level loads "Loading"
    input.install(world);
    // A parameterised test has a slash in its name, such as OnCompletion/0, so each of its cases
    // gets a nested folder of its own. The folder is emptied first, so no key saved by an earlier
    // run is found.
    const std::string dir =
        std::string(KB_BINARY_DIR) + "/test-hud/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    store = std::make_unique<kb::KeyValueStore>(dir);
    kb::KeyValueStore::setCurrent(store.get());

    ninja = world.createObject("Ninja");
    ninja->addComponent<kb::RigidBody>();
    hero = &ninja->addComponent<HeroCtrl>();
    hero->setEnabled(false);  // the hero's own steps are not under test here

    SceneObject* root = world.createObject("HUD");
    root->setTag("HUD");
    SceneObject* controls = world.createObject("Controls", root);
    SceneObject* layer = world.createObject("Panels", root);
    SceneObject* strip = world.createObject("Strip", root);
    // The HUD component goes on after its three layers exist, and its fields are filled in below
    // before anything is activated.
    hud = &root->addComponent<HUD>();
    for (int i = 0; i < 10; ++i) {
      SceneObject* p = world.createObject("Panel" + std::to_string(i), layer);
      // Each panel starts hidden, and so does the layer above them, so a panel found showing later
      // was opened by the HUD.
      p->setActive(false);
      panels.push_back(p);
    }
    layer->setActive(false);
    hud->cutSceneTxt = text(strip, "Typed");
    // The strip's order of children matters: the typed text is child 0 and the portrait child 1,
    // the same child the template test asks for.
    world.createObject("Portrait", strip);
    strip->setActive(false);
    hud->nextLevelBtn = button(panels[0], "NextLevelButton");
    hud->punchBtn = button(controls, "PunchButton");
    hud->kickBtn = button(controls, "KickButton");
    hud->throwBtn = button(controls, "ThrowButton");
    hud->selectWeaponBtn = button(controls, "SelectWeaponButton");
    hud->weaponSwitchBtn = button(controls, "WeaponSwitch");
    hud->climbBtn = button(controls, "ClimbButton");
    hud->healthRefillerBtn = button(controls, "HealPackButton");
    // The counter sits inside its badge, and tests of the badge look at the counter's parent. Both
    // texts need such a parent of their own, since hiding it must not hide the other controls.
    SceneObject* arrowBadge = world.createObject("ArrowBadge", controls);
    hud->arrowCounter = text(arrowBadge, "ArrowCount");
    SceneObject* surrikenBadge = world.createObject("SurrikenBadge", controls);
    hud->surrikenCounter = text(surrikenBadge, "SurrikenCount");
    hud->objectiveTxt = text(panels[3], "Objective");
    hud->playerProfile = world.createObject("Profile", controls);
    world.createObject("Face", hud->playerProfile);
    world.createObject("Health", hud->playerProfile)->addComponent<kb::Slider>();
    hud->ninja = ninja;
    // Activation comes last, the hero before the HUD, when every reference set above is in place.
    world.activate(*ninja);
    world.activate(*root);
  }
  // The fixture owns the store and destroys it after this, so the global pointer must not keep
  // pointing at it.
  void TearDown() override { kb::KeyValueStore::setCurrent(nullptr); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60);
  }
  // Rounds to the nearest whole frame, since the cast alone would cut down: 0.15 s is 9 frames and
  // 1.35 s is 81. These are real seconds; at a time scale of 0.5 the game sees half of them.
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
  bool showing(Menu m) { return hud->panelShowing(m); }
};

// The state is written from outside and the HUD picks it up in its next frame. The test then
// presses back three times and follows the state from the objective to play, to pause and to play
// again.
TEST_F(HudFixture, ObjectivePanelOnTheStateAndBackKeyTable) {
  frames(2);  // the HUD finds the hero
  GameConstants::currentGameState = GameState::LevelObjective;
  frames(1);
  EXPECT_TRUE(showing(Menu::LevelObjective));
  EXPECT_EQ(hud->objectiveTxt->text, GameConstants::objectiveTexts[0]);
  EXPECT_FALSE(hud->controlsLayer()->activeSelf());

  // One press of the back key: the state it must start from, and the state and menu expected one
  // frame later.
  struct Step {
    GameState before;
    GameState after;
    Menu menu;
  };
  const Step table[] = {
      {GameState::LevelObjective, GameState::GamePlay, Menu::GamePlayHUD},  // HideLevelObjective
      {GameState::GamePlay, GameState::LevelPaused, Menu::LevelPaused},     // PauseLevel
      {GameState::LevelPaused, GameState::GamePlay, Menu::GamePlayHUD},     // ResumeLevel
  };
  for (const Step& s : table) {
    // The rows form a chain, each starting in the state the row before ended in, so a wrong state
    // stops the test here instead of failing each later row as well.
    ASSERT_EQ(GameConstants::currentGameState, s.before);
    input.backKey();
    frames(1);
    EXPECT_EQ(GameConstants::currentGameState, s.after);
    EXPECT_EQ(hud->currentMeue, s.menu);
    frames(2);  // holding nothing: no repeat
    EXPECT_EQ(GameConstants::currentGameState, s.after);
  }
  EXPECT_FLOAT_EQ(world.timeScale(), 1.0f) << "pause and resume leave the time scale alone";
  EXPECT_TRUE(hud->controlsLayer()->activeSelf());
}

// Completion acts in two steps. The unlock, the save, the slow motion and the frozen body come in
// the first frame; the panel and the normal time scale follow after the delay.
TEST_F(HudFixture, CompletingTheHighestLevelUnlocksAndSavesThenOpensThePanelOneSecondLater) {
  frames(2);
  // The level played equals the highest one unlocked, 3 and 3, which is the case that opens a new
  // level, 4.
  GameConstants::currentLevel = 3;
  GameConstants::unlockedLevel = 3;
  GameConstants::currentGameState = GameState::LevelCompleted;
  frames(1);
  EXPECT_EQ(GameConstants::unlockedLevel, 4);
  // Opens a second store on the same folder, found by cutting the file name off the path, so the 4
  // is read from what was saved and not from the first store's memory.
  EXPECT_EQ(kb::KeyValueStore(store->path().substr(0, store->path().rfind('/'))).getInt("unlockedLevel_ep"), 4)
      << "saved at once, before the panel opens";
  EXPECT_FLOAT_EQ(world.timeScale(), 0.5f);
  EXPECT_FALSE(hero->enabled());
  EXPECT_TRUE(ninja->getComponent<kb::RigidBody>()->isKinematic());
  // 114 frames are 1.9 real seconds, 0.95 s of game time at half speed, just short of the delay.
  // The 9 frames that follow bring it to 1.025 s, just past it.
  seconds(1.9f);
  EXPECT_FALSE(showing(Menu::LevelCompleted)) << "one second of game time is two real seconds";
  seconds(0.15f);
  EXPECT_TRUE(showing(Menu::LevelCompleted));
  EXPECT_FLOAT_EQ(world.timeScale(), 1.0f);
  input.backKey();
  frames(1);
  EXPECT_TRUE(GameConstants::isLevelSelectionMenu) << "back on the end panel leads home";
  EXPECT_EQ(GameConstants::currentScene, "MainMenu");
}

// One completed level: the level played, the highest unlocked before, whether it was a challenge,
// and then the highest unlocked after and whether the next-level button can be pressed.
struct UnlockCase {
  int level, unlocked;
  bool challenge;
  int unlockedAfter;
  bool nextInteractable;
};

// HudFixture already is a GoogleTest test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UnlockRules : public HudFixture, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockRules, OnCompletion) {
  const UnlockCase c = GetParam();
  frames(2);
  GameConstants::currentLevel = c.level;
  GameConstants::unlockedLevel = c.unlocked;
  GameConstants::isDungeonModeActivated = c.challenge;
  GameConstants::currentGameState = GameState::LevelCompleted;
  frames(1);
  EXPECT_EQ(GameConstants::unlockedLevel, c.unlockedAfter);
  EXPECT_EQ(hud->nextLevelBtn->interactable, c.nextInteractable);
  // The store starts empty, so the key can exist only if this completion wrote it. It must be
  // there exactly when the unlocked level rose, as from 0 to 1, and be absent for a replay, the
  // last level or a challenge.
  EXPECT_EQ(store->hasKey("unlockedLevel_ep"), c.unlockedAfter != c.unlocked);
}

INSTANTIATE_TEST_SUITE_P(Table, UnlockRules,
                         ::testing::Values(UnlockCase{0, 0, false, 1, true},   // first level
                                           UnlockCase{2, 5, false, 5, true},   // a replay below
                                           UnlockCase{8, 8, false, 8, false},  // the last level
                                           UnlockCase{0, 3, true, 3, true}));  // a challenge

// The menu value changes in the first frame, while the panel itself is looked for after 123 more
// frames, 2.05 s, the same wait that opens the completed panel.
TEST_F(HudFixture, FailingOpensTheFailedPanelAfterTheDelay) {
  frames(2);
  GameConstants::currentGameState = GameState::LevelFailed;
  frames(1);
  EXPECT_EQ(hud->currentMeue, Menu::LevelFaided);
  seconds(2.05f);
  EXPECT_TRUE(showing(Menu::LevelFaided));
  EXPECT_FALSE(showing(Menu::LevelCompleted));
}

// Challenge d belongs to story level 3d + 1, so 0, 1 and 2 belong to 1, 4 and 7. Restart, home and
// level selection return to that level, and next goes one further: challenge 1 gives 4 on restart
// and 5 on next.
TEST_F(HudFixture, LeavingAChallengeMapsBackToItsLevel) {
  enum class Leave { Next, Restart, Home, LevelSelection };
  struct Case {
    int dungeon;
    Leave by;
    int level;
  };
  // The menu's buttons end the challenge too: the tile picked there plays a story level.
  for (Case c : {Case{0, Leave::Next, 2}, Case{1, Leave::Next, 5}, Case{2, Leave::Next, 8}, Case{1, Leave::Restart, 4},
                 Case{0, Leave::Home, 1}, Case{2, Leave::LevelSelection, 7}}) {
    GameConstants::isDungeonModeActivated = true;
    GameConstants::currentDungeonLevel = c.dungeon;
    // During a challenge the current level is 0, as AcceptChallenge() leaves it, so the level to
    // return to has to come from the challenge number.
    GameConstants::currentLevel = 0;
    switch (c.by) {
      case Leave::Next:
        hud->NextLevel();
        break;
      case Leave::Restart:
        hud->RestartLevel();
        break;
      case Leave::Home:
        hud->Home();
        break;
      case Leave::LevelSelection:
        hud->LevelSelection();
        break;
    }
    EXPECT_EQ(GameConstants::currentLevel, c.level);
    EXPECT_FALSE(GameConstants::isDungeonModeActivated);
  }
}

// The reverse of the mapping used on leaving: levels 1, 4 and 7 lead to challenges 0, 1 and 2, and
// the current level drops to 0.
TEST_F(HudFixture, AcceptChallengeByLevel) {
  const std::pair<int, int> table[] = {{1, 0}, {4, 1}, {7, 2}};
  for (auto [level, dungeon] : table) {
    GameConstants::currentLevel = level;
    hud->AcceptChallenge();
    EXPECT_EQ(GameConstants::currentDungeonLevel, dungeon);
    EXPECT_EQ(GameConstants::currentLevel, 0);
    EXPECT_TRUE(GameConstants::isDungeonModeActivated);
  }
  // The last pass of the loop left the challenge at 2. Level 3 has none of its own, so the 2 must
  // still be there.
  GameConstants::currentLevel = 3;
  hud->AcceptChallenge();
  EXPECT_EQ(GameConstants::currentDungeonLevel, 2) << "other levels keep the previous challenge";
}

TEST_F(HudFixture, WarningIsTypedOncePerLevelAndShownFor225PlusATenthPerLetter) {
  frames(2);
  hud->showWarnningForUser("Shield!");  // 7 letters: 2.25 + 0.7 s
  // This second warning must be dropped, neither replacing nor following the first: the full text
  // is still "Shield!" later and the strip closes on the first one's time.
  hud->showWarnningForUser("Other");
  SceneObject* strip = hud->messageStrip();
  EXPECT_TRUE(strip->activeSelf());
  // After 90 frames at least two letters must be typed. After 171, 2.85 s, the whole word stands
  // and the strip is still up; after 183, 3.05 s, it is gone, so the end at 2.95 s lies between
  // the last two checks.
  seconds(1.5f);
  EXPECT_EQ(hud->cutSceneTxt->text.substr(0, 2), "Sh");
  seconds(1.35f);
  EXPECT_TRUE(strip->activeSelf());
  EXPECT_EQ(hud->cutSceneTxt->text, "Shield!");
  seconds(0.2f);
  EXPECT_FALSE(strip->activeSelf());
  EXPECT_EQ(hud->cutSceneTxt->text, "");
}

// One weapon with its stock and level, followed by what must be shown: the three action buttons
// and the two badges.
struct WeaponCase {
  HeroCtrl::WeaponState weapon;
  int arrows, shurikens, level;
  bool punch, kick, throwBtn, arrowBadge, shurikenBadge;
};

class WeaponButtons : public HudFixture, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(WeaponButtons, FollowTheWeaponInHand) {
  const WeaponCase c = GetParam();
  frames(2);
  GameConstants::currentLevel = c.level;
  hero->weaponState = c.weapon;
  hero->maxArrowContains = c.arrows;
  hero->maxSurrikenContains = c.shurikens;
  // Called by hand because the fields above were written directly on the hero; the checks follow
  // without another frame.
  hud->weaponSelected();
  auto on = [](kb::Button* b) { return b->object().activeSelf(); };
  EXPECT_EQ(on(hud->punchBtn), c.punch);
  EXPECT_EQ(on(hud->kickBtn), c.kick);
  EXPECT_EQ(on(hud->throwBtn), c.throwBtn);
  EXPECT_EQ(hud->arrowCounter->object().parent()->activeSelf(), c.arrowBadge);
  EXPECT_EQ(hud->surrikenCounter->object().parent()->activeSelf(), c.shurikenBadge);
  // These two do not depend on the row: the switch button stays hidden and the select button shown
  // for each weapon tested.
  EXPECT_FALSE(on(hud->weaponSwitchBtn));
  EXPECT_TRUE(on(hud->selectWeaponBtn));
}

using W = HeroCtrl::WeaponState;
// Rows 1 and 2 differ only in the level, 0 against 1, and only the punch button changes. The last
// two differ only in level 1 against 2, and only the throw button changes, with no shurikens left
// in either.
INSTANTIATE_TEST_SUITE_P(
    Table, WeaponButtons,
    ::testing::Values(WeaponCase{W::Bow, 0, 5, 0, false, false, false, true, false},  // first level, no arrows
                      WeaponCase{W::Bow, 0, 5, 1, true, false, false, true, false},   // later level keeps it
                      WeaponCase{W::Sword, 5, 5, 3, true, true, false, false, false},
                      WeaponCase{W::None, 5, 0, 1, true, true, false, false, true},  // badge copied first
                      WeaponCase{W::None, 5, 0, 2, true, true, true, false, true}));

TEST_F(HudFixture, WeaponPicturesGoOnTheButtonsIconsNotTheirBackgrounds) {
  kb::registerUiAssets(world.assets());
  auto sprite = [&](const char* n) { return world.assets().get<kb::Sprite>(n); };
  hud->movesSprites = {sprite("sword"), sprite("kick"), sprite("arrow"), sprite("kick"), sprite("fist")};
  hud->weaponSprites = {sprite("fist"), sprite("sword"), sprite("bow")};
  // The button gets two images, one on itself as background and one on a child named Icon. Only
  // the child's picture may change with the weapon; a swap on the button itself would lose its
  // round shape.
  SceneObject* icon = world.spawn("Icon", &hud->punchBtn->object());
  auto& iconImage = icon->addComponent<kb::Image>();
  auto& background = hud->punchBtn->object().addComponent<kb::Image>();
  background.sprite = sprite("button_round");
  frames(2);
  hero->weaponState = HeroCtrl::WeaponState::Sword;
  hud->weaponSelected();
  EXPECT_EQ(iconImage.sprite, sprite("sword"));
  EXPECT_EQ(background.sprite, sprite("button_round"));
}

TEST_F(HudFixture, HealPackRefillsToTheTotal) {
  frames(2);
  hero->totalHealth = 100;
  hero->currentHealth = 13;
  // Health jumps from 13 to the total in the call itself, while the bar is checked one frame
  // later.
  hud->UseHealthPack();
  EXPECT_EQ(hero->currentHealth, 100);
  frames(1);
  EXPECT_FLOAT_EQ(hud->playerHealthBar->value(), 100.0f);
}

TEST_F(HudFixture, TheMapStaysShownWhenTheFirstObjectiveIsDismissed) {
  frames(2);
  GameConstants::currentGameState = GameState::LevelObjective;
  frames(1);
  hud->HideLevelObjective();
  EXPECT_TRUE(hud->isMapCamVisible);
}

// Follows the map flag through to the camera object: mapFollow() sets the target and leaves the
// camera on, one change turns both flag and camera off, and a second turns the camera on again.
TEST_F(HudFixture, TheMapFlagReachesTheMinimapThatFollowsTheHero) {
  SceneObject* rig = world.spawn("Minimap");
  SceneObject* camera = world.spawn("Map Camera", rig);
  auto& map = rig->addComponent<kb::Minimap>();
  map.mapCamera = camera;
  hud->mMap = &map;
  ninja->transform().setPosition({3, 0, 4});
  hud->mapFollow(ninja->transform());
  EXPECT_EQ(map.target, &ninja->transform());
  EXPECT_TRUE(camera->activeSelf());
  hud->changeMapCameraStatus();
  EXPECT_FALSE(hud->isMapCamVisible);
  EXPECT_FALSE(camera->activeSelf());
  hud->changeMapCameraStatus();
  EXPECT_TRUE(camera->activeSelf());
  frames(1);
  // The rig takes x and z from the hero and its own height for y, so a hero at (3, 0, 4) puts it
  // at (3, height, 4).
  EXPECT_EQ(rig->transform().position(), glm::vec3(3, map.height, 4));
  hud->HideMap(0.5f);
  // 40 frames are about 0.67 s, enough to pass the 0.5 s delay. The map was shown again before the
  // call, so the hidden camera is the work of HideMap().
  frames(40);
  EXPECT_FALSE(hud->isMapCamVisible);
  EXPECT_FALSE(camera->activeSelf());
}

TEST_F(HudFixture, MapFollowWithoutAMinimapIsHarmless) {
  hud->mMap = nullptr;
  hud->mapFollow(ninja->transform());
  hud->changeMapCameraStatus();
  // The flag flips even with no minimap to pass it on to, so it stays usable as the HUD's own
  // record of the map's state.
  EXPECT_FALSE(hud->isMapCamVisible);
}

}  // namespace

namespace {

// The HUD template of the data folder: layers and panels where the HUD looks for them, and the
// buttons by the names input scripts use.
TEST(HudTemplate, LayersPanelsAndButtonNames) {
  app::GameApp::registerAllTypes();
  kb::World world;
  kb::installData(world, app::GameApp::defaultDataDir());
  kb::registerUiAssets(world.assets());
  kb::installAnimation(world);  // the heal pack's animator
  const kb::Template* t = world.assets().get<kb::Template>("HUD");
  ASSERT_NE(t, nullptr);
  SceneObject* hudObject = world.instantiate(*t, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  HUD* hud = hudObject->getComponent<HUD>();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hudObject->tag(), "HUD");
  ASSERT_NE(hud->panelLayer(), nullptr);
  // The count is the same as the ten panels the fixture builds by hand; a panel added to or taken
  // from the template has to be matched there.
  EXPECT_EQ(hud->panelLayer()->transform().childCount(), 10);
  EXPECT_NE(hud->panel(Menu::Challenge), nullptr);
  EXPECT_NE(hud->objectiveTxt, nullptr);
  // The text must be the Body child of the objective panel itself, not just a text found somewhere
  // in the HUD.
  EXPECT_EQ(&hud->objectiveTxt->object().transform(), hud->panel(Menu::LevelObjective)->transform().find("Body"));
  EXPECT_EQ(hud->nextLevelBtn->object().parent(), hud->panel(Menu::LevelCompleted));
  for (const char* name :
       {"PauseButton", "MapButton", "HealPackButton", "JumpButton", "PunchButton", "KickButton", "SelectWeaponButton",
        "ClimbButton", "WalkButton", "SprintButton", "ThrowButton", "CamButton"})
    EXPECT_NE(hudObject->transform().findDeep(name), nullptr) << name;
  // These are searched from the panel layer down, so a button of the right name among the controls
  // would not do. The names above are searched through the whole HUD.
  for (const char* name :
       {"ResumeButton", "RestartButton", "NextLevelButton", "HomeButton", "LevelSelectionButton", "ObjectiveButton",
        "AcceptChallengeButton", "RejectChallengeButton", "RateUsButton", "HideRateUsButton"})
    EXPECT_NE(hud->panelLayer()->transform().findDeep(name), nullptr) << name;
  // Five move pictures and three weapon pictures, as many as the picture test above fills in by
  // hand.
  EXPECT_EQ(hud->movesSprites.size(), 5u);
  EXPECT_EQ(hud->weaponSprites.size(), 3u);
  EXPECT_EQ(hud->mapCamBtnSprites.size(), 2u);
  EXPECT_NE(hud->messageStrip()->transform().child(1), nullptr);
}

}  // namespace
