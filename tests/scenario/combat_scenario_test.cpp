// The combat loop in the arena, end to end: the gameplay scene built the way the game builds it, the
// hero driven through the input service as a script drives him, the HUD, the guards and the level
// flow all real. Sounds and store writes are read from the trace as the program writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/text.h"
#include "hero/hero_ctrl.h"
#include "hero/player_weapon.h"
#include "npc/enemy_ai.h"
#include "state/game_constants.h"
#include "state/ring.h"
#include "support/in_play.h"
#include "support/scenario.h"
#include "ui/hud/hud.h"

namespace {

struct Traced {
  double t = 0;
  std::string ev;
  std::string kind;  // a sound's kind or a store write's key
  int value = 0;     // a sound's slot or a store write's int
};

class CombatArena : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { app::registerAllTypes(); }
  void SetUp() override {
    GameConstants::resetToInitialValues();
    const std::string dir = std::string(KB_BINARY_DIR) + "/test-scenarios/combat-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    store = std::make_unique<kb::KeyValueStore>(dir);
    kb::KeyValueStore::setCurrent(store.get());
    kb::Trace::setSink([this](const std::string& ev, const std::vector<kb::TraceField>& fields) {
      Traced e{w.time(), ev, "", 0};
      for (const kb::TraceField& f : fields) {
        if (auto s = f.value.as<std::string>()) e.kind = *s;
        if (auto i = f.value.as<int>()) e.value = *i;
      }
      trace.push_back(e);
    });
    app::EngineSetup setup;
    setup.dataDir = KB_SOURCE_DIR "/data";
    input = &app::installEngine(w, setup);
  }
  void TearDown() override {
    w.unloadScene();
    kb::uninstallAnimation(w);
    kb::Trace::setSink(nullptr);
    kb::KeyValueStore::setCurrent(nullptr);
  }
  void load(int level) {
    GameConstants::currentLevel = level;
    w.scenes().loadNow("Arena");
    kbtest::skipOpening(w);  // the tests here are of play
    hero = w.find("Ninja");
    ASSERT_NE(hero, nullptr);
    ctrl = hero->getComponent<HeroCtrl>();
    ASSERT_NE(ctrl, nullptr);
    hud = w.find("HUD")->getComponent<HUD>();
    ASSERT_NE(hud, nullptr);
    run(0.3f);
    ASSERT_EQ(GameConstants::currentGameState, GameState::GamePlay);
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) w.frame(1.0f / 60.0f);
  }
  // Down for one frame, up the next, as an input script's "press".
  void press(const char* button) {
    input->setVirtualButton(button, true, kb::InputSource::Script);
    run(1.0f / 60);
    input->setVirtualButton(button, false, kb::InputSource::Script);
  }
  // Puts the hero somewhere at once (facing north, as at the start), as if he had walked there.
  void teleport(const glm::vec3& p) {
    if (auto* body = hero->getComponent<kb::RigidBody>()) body->setPosition(p);
    hero->transform().setPosition(p);
  }
  // From bare hands to the bow: the sword first, then stowed and the bow drawn 0.65 s later.
  void drawBow() {
    press("SelectWeapon");
    run(0.4f);
    press("SelectWeapon");
    run(1.0f);
    ASSERT_EQ(ctrl->weaponState, HeroCtrl::WeaponState::Bow);
  }
  EnemyAI* guard(const char* name) {
    kb::SceneObject* g = w.find(name);
    return g ? g->getComponent<EnemyAI>() : nullptr;
  }
  bool panelShowing(HUD::GP_Menus m) const {
    kb::Transform* layer = hud->object().transform().child(1);
    kb::Transform* panel = layer ? layer->child(static_cast<int>(m)) : nullptr;
    return panel && panel->object().activeInHierarchy();
  }
  std::vector<Traced> traced(const std::string& ev, const std::string& kind, int value) const {
    std::vector<Traced> out;
    for (const Traced& e : trace)
      if (e.ev == ev && e.kind == kind && e.value == value) out.push_back(e);
    return out;
  }

  kb::World w;
  kb::Input* input = nullptr;
  std::unique_ptr<kb::KeyValueStore> store;
  std::vector<Traced> trace;
  kb::SceneObject* hero = nullptr;
  HeroCtrl* ctrl = nullptr;
  HUD* hud = nullptr;
};

TEST_F(CombatArena, AnArrowLeavesOneSecondAfterThePressAndKillsAnUnshieldedGuard) {
  load(0);
  EnemyAI* target = guard("IdleGuard");
  ASSERT_NE(target, nullptr);
  teleport(target->transform().position() + glm::vec3(0, 0.05f, -8.0f));  // out of its notice range
  drawBow();
  const int arrows = ctrl->maxArrowContains;

  press("Punch");
  const double pressedAt = w.time();
  double leftAt = -1.0;
  for (int i = 0; i < 90 && leftAt < 0.0; ++i) {
    run(1.0f / 60);
    if (ctrl->maxArrowContains == arrows - 1) leftAt = w.time();
  }
  ASSERT_GT(leftAt, 0.0) << "no arrow left the bow";
  EXPECT_NEAR(leftAt - pressedAt, 1.0, 0.034);
  EXPECT_EQ(GameConstants::EnemyDiedCounter, 0) << "not before the arrow flies";

  run(1.5f);
  EXPECT_TRUE(target->isDied);
  EXPECT_EQ(GameConstants::EnemyDiedCounter, 1);
  EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter, 1);
  EXPECT_EQ(GameConstants::EnemyDiedBySurrikenCounter, 0);
}

TEST_F(CombatArena, TheShieldedCaptainRefusesArrowsAndTheWarningIsTypedOnce) {
  load(0);
  EnemyAI* captain = guard("Captain");
  ASSERT_NE(captain, nullptr);
  ASSERT_TRUE(captain->isArrowAndSurrikenAccepted);
  const int health = captain->currentHealth;
  teleport(captain->transform().position() + glm::vec3(0, 0.05f, -8.0f));
  drawBow();

  const std::string warning = PlayerWeapon::kArrowShieldWarning;
  std::string longestShown, lastShown;
  int typingsBegun = 0;
  double typingFrom = -1.0;
  auto watch = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
      run(1.0f / 60);
      const std::string& now = hud->cutSceneTxt->text;
      if (now.size() == 1 && lastShown.empty()) {
        ++typingsBegun;
        if (typingFrom < 0.0) typingFrom = w.time();
      }
      if (now.size() > longestShown.size()) longestShown = now;
      lastShown = now;
    }
  };
  ASSERT_NE(hud->cutSceneTxt, nullptr);
  press("Punch");
  watch(1.6f);
  press("Punch");  // the second arrow strikes while the first warning is still being typed
  watch(9.0f);
  EXPECT_EQ(ctrl->maxArrowContains, 3) << "both arrows were shot";
  EXPECT_FALSE(captain->isDied);
  EXPECT_EQ(captain->currentHealth, health);
  EXPECT_TRUE(captain->isAlwaysTracking) << "an arrow touched the captain";
  EXPECT_EQ(GameConstants::EnemyDiedCounter, 0);
  EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter, 0);
  EXPECT_TRUE(hud->isWarnningDisplayed);
  EXPECT_EQ(typingsBegun, 1);
  EXPECT_EQ(longestShown, warning);
  EXPECT_TRUE(lastShown.empty()) << "the strip clears after the text";
  // The typing sound plays only while that one text is typed, a letter each 0.1 s.
  auto typing = traced("sound", "effect", 16);
  ASSERT_FALSE(typing.empty());
  for (const Traced& e : typing) {
    EXPECT_GE(e.t, typingFrom - 0.02);
    EXPECT_LE(e.t, typingFrom + 0.1 * static_cast<double>(warning.size()));
  }
}

TEST_F(CombatArena, ThreeShurikenStrikesCountThreeAndKillAtMostOnce) {
  // A shuriken strikes for 50: a guard of 200 outlives three, one of 150 falls at the third.
  for (int health : {200, 150}) {
    SCOPED_TRACE(health);
    GameConstants::resetToInitialValues();
    load(0);
    EnemyAI* target = guard("IdleGuard");
    ASSERT_NE(target, nullptr);
    target->currentHealth = health;
    // The shuriken leaves the right hand, a little right of the hero's middle: aim with the body.
    teleport(target->transform().position() + glm::vec3(-0.15f, 0.05f, -7.0f));
    run(0.5f);
    const int shurikens = ctrl->maxSurrikenContains;
    for (int i = 0; i < 3; ++i) {
      press("Throw");
      run(0.65f);  // a throw takes 0.6 s before the next may start
    }
    run(1.0f);
    EXPECT_EQ(ctrl->maxSurrikenContains, shurikens - 3);
    EXPECT_EQ(GameConstants::EnemyDiedBySurrikenCounter, 3);
    EXPECT_EQ(GameConstants::EnemyDiedCounter, health <= 150 ? 1 : 0);
    EXPECT_EQ(target->isDied, health <= 150);
    EXPECT_EQ(target->currentHealth, health - 150);
    EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter, 0);
    w.unloadScene();
  }
}

TEST_F(CombatArena, PressedTogetherTheHeroAndTheGuardStrikeEachOther) {
  // The set-up puts the hero right against the guard, facing him; from there on only the controls
  // play: the sword drawn, the stick pushed on towards him and "Punch" pressed again and again.
  load(0);
  EnemyAI* target = guard("IdleGuard");
  ASSERT_NE(target, nullptr);
  teleport(target->transform().position() + glm::vec3(0, 0.05f, -0.62f));
  press("SelectWeapon");
  run(0.4f);
  ASSERT_EQ(ctrl->weaponState, HeroCtrl::WeaponState::Sword);
  input->setVirtualAxis("Vertical", 1.0f, kb::InputSource::Script);  // walking on into him
  float nearest = 100.0f;
  int sparkFrames = 0;  // frames showing the sparks of a strike that landed
  for (int i = 0; i < 30 && !target->isDied && !ctrl->isDied; ++i) {
    press("Punch");
    for (int f = 0; f < 21; ++f) {
      run(1.0f / 60);
      if (w.find("HitSpark")) ++sparkFrames;
    }
    nearest = std::min(nearest, glm::distance(hero->transform().position(), target->transform().position()));
  }
  EXPECT_GT(sparkFrames, 0) << "a landed strike shows its sparks";
  // Pressed together their bodies seldom part, so the swings land by the touch that lasts.
  EXPECT_TRUE(target->isDied) << "the hero's swings met the guard's strikes " << target->hitsTaken() << " times";
  EXPECT_LT(ctrl->currentHealth, 100) << "the guard's strikes met the hero";
  EXPECT_GE(nearest, EnemyAI::kPersonalDistance - 0.1f) << "the guard never stood inside him";
}

TEST_F(CombatArena, TheBackKeyPausesAndResumes) {
  load(0);
  input->backKey();
  run(0.1f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelPaused);
  EXPECT_EQ(hud->currentMeue, HUD::GP_Menus::LevelPaused);
  EXPECT_TRUE(panelShowing(HUD::GP_Menus::LevelPaused));
  EXPECT_TRUE(ctrl->rb->isKinematic());
  EXPECT_EQ(traced("sound", "music", 4).size(), 1u);

  input->backKey();
  run(0.1f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);
  EXPECT_EQ(hud->currentMeue, HUD::GP_Menus::GamePlayHUD);
  EXPECT_FALSE(panelShowing(HUD::GP_Menus::LevelPaused));
  EXPECT_FALSE(ctrl->rb->isKinematic());
  EXPECT_EQ(traced("sound", "music", 1).size(), 1u);
}

TEST_F(CombatArena, EachPickUpAddsTenAndGoes) {
  load(0);
  struct Case {
    const char* name;
    int HeroCtrl::*stock;
  };
  for (const Case& c :
       {Case{"Arrows01", &HeroCtrl::maxArrowContains}, Case{"Surrikens01", &HeroCtrl::maxSurrikenContains}}) {
    SCOPED_TRACE(c.name);
    kb::SceneObject* pickUp = w.find(c.name);
    ASSERT_NE(pickUp, nullptr);
    const int before = ctrl->*c.stock;
    teleport(pickUp->transform().position() * glm::vec3(1, 0, 1) + glm::vec3(0, 0.05f, 0));
    run(0.3f);
    EXPECT_EQ(ctrl->*c.stock, before + 10);
    EXPECT_EQ(w.find(c.name), nullptr);
    teleport({0, 0.05f, -36});
    run(0.3f);
    EXPECT_EQ(ctrl->*c.stock, before + 10) << "counted once";
  }
}

TEST_F(CombatArena, AtLevelZeroTheCheckpointCompletesTheLevelAndUnlocksLevelOne) {
  load(0);
  ASSERT_EQ(GameConstants::unlockedLevel, 0);
  teleport(w.find("FinalRing")->transform().position() + glm::vec3(0, 0.05f, 0));
  double completedAt = -1.0;
  for (int i = 0; i < 30 && completedAt < 0.0; ++i) {
    run(1.0f / 60);
    if (GameConstants::currentGameState == GameState::LevelCompleted) completedAt = w.time();
  }
  ASSERT_GT(completedAt, 0.0);
  EXPECT_EQ(GameConstants::unlockedLevel, 1);
  auto stored = traced("store", "unlockedLevel_ep", 1);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(store->getInt("unlockedLevel_ep"), 1);
  EXPECT_EQ(hud->currentMeue, HUD::GP_Menus::LevelCompleted);
  EXPECT_FALSE(panelShowing(HUD::GP_Menus::LevelCompleted)) << "the panel waits a game second";

  run(2.5f);  // 1 s of game time at half speed, and a little more
  EXPECT_TRUE(panelShowing(HUD::GP_Menus::LevelCompleted));
  auto music = traced("sound", "music", 3);
  ASSERT_EQ(music.size(), 1u);
  EXPECT_NEAR(music[0].t - stored[0].t, 1.0, 0.02);
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
}

// Level one asks for two arrow kills: with one, the checkpoint sends the hero back to his objective
// while guards are left to reach it, and fails the level once none are.
TEST_F(CombatArena, AtLevelOneOneArrowKillGivesTheObjectiveWhileGuardsAreLeftAndFailsWithoutThem) {
  for (bool noneLeft : {false, true}) {
    SCOPED_TRACE(noneLeft ? "none left" : "guards left");
    GameConstants::resetToInitialValues();
    load(1);
    EnemyAI* target = guard("IdleGuard");
    teleport(target->transform().position() + glm::vec3(0, 0.05f, -8.0f));
    drawBow();
    press("Punch");
    run(2.5f);
    ASSERT_EQ(GameConstants::EnemyDiedByArrowCounter, 1);
    ASSERT_TRUE(target->isDied);
    if (noneLeft)
      for (kb::SceneObject* g : w.findAllWithTag("Enemy"))
        if (auto* ai = g->getComponent<EnemyAI>(); ai && !ai->isDied) ai->GotHit(1000, false, false);
    EXPECT_EQ(GameConstants::EnemyDiedCounter, noneLeft ? 8 + 3 : 1);  // the posted guards and the first wave
    ASSERT_EQ(GameConstants::currentGameState, GameState::GamePlay);

    teleport(w.find("FinalRing")->transform().position() + glm::vec3(0, 0.05f, 0));
    run(0.5f);
    if (noneLeft) {
      EXPECT_EQ(GameConstants::currentGameState, GameState::LevelFailed);
      EXPECT_EQ(w.find("FinalRing"), nullptr);
    } else {
      EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective);
      EXPECT_EQ(hud->currentMeue, HUD::GP_Menus::LevelObjective);
      EXPECT_TRUE(panelShowing(HUD::GP_Menus::LevelObjective));
      EXPECT_NE(w.find("FinalRing"), nullptr);
    }
    w.unloadScene();
    trace.clear();
  }
}

// The same game as the program runs it, with an input script and the trace: past the opening, the
// weapon cycle by "SelectWeapon", then the back key pausing and resuming the level.
TEST(CombatScript, TheWeaponCycleAndTheBackKeyAsTheTraceShowsThem) {
  const double p = kbtest::kPlayFrom;
  auto run = kbtest::runScenario(
      {.scene = "Arena",
       .seconds = 6.0f + kbtest::kPlayFrom,
       .input = kbtest::afterOpening("0.5 press SelectWeapon\n1.5 press SelectWeapon\n3.0 press SelectWeapon\n"
                                     "4.0 back\n5.0 back\n")});
  ASSERT_EQ(run.status, 0) << run.error;
  auto at = [&](const char* var, const char* value) {
    const kbtest::TraceEvent* e = run.first("var", {{"name", var}, {"value", value}});
    return e ? e->t : -1.0;
  };
  // The first event of a kind from play on.
  auto inPlay = [&](const char* ev, const nlohmann::json& match) -> const kbtest::TraceEvent* {
    for (const kbtest::TraceEvent* e : run.all(ev, match))
      if (e->t > p) return e;
    return nullptr;
  };
  EXPECT_EQ(run.values("hero.weaponState"), (std::vector<nlohmann::json>{"None", "Sword", "Bow", "None"}));
  EXPECT_EQ(run.values("hero.baseState"), (std::vector<nlohmann::json>{"Base", "Combat", "Base", "Combat", "Base"}));
  const double frame = 1.0 / 60;
  // A press acts in the frame after its time; a stow leads to the next weapon 0.65 s later.
  EXPECT_NEAR(at("hero.weaponState", "Sword"), p + 0.5 + frame, frame);
  auto base = run.all("var", {{"name", "hero.baseState"}, {"value", "Base"}});
  ASSERT_EQ(base.size(), 3u);
  EXPECT_NEAR(base[1]->t, p + 1.5 + frame, frame);
  EXPECT_NEAR(at("hero.weaponState", "Bow") - base[1]->t, 0.65, 0.02);
  EXPECT_NEAR(base[2]->t, p + 3.0 + frame, frame);
  const auto weapons = run.all("var", {{"name", "hero.weaponState"}});
  EXPECT_NEAR(weapons.back()->t - base[2]->t, 0.65, 0.02) << "the choice wraps to bare hands";

  EXPECT_EQ(run.values("currentGameState"),
            (std::vector<nlohmann::json>{"GamePlay", "LevelObjective", "GamePlay", "LevelPaused", "GamePlay"}));
  EXPECT_NEAR(at("currentGameState", "LevelPaused"), p + 4.0 + frame, frame);
  const kbtest::TraceEvent* pauseMusic = inPlay("sound", {{"kind", "music"}, {"slot", 4}});
  ASSERT_NE(pauseMusic, nullptr);
  EXPECT_NEAR(pauseMusic->t, p + 4.0 + frame, frame);
  auto menus = run.values("hud.currentMeue");
  ASSERT_GE(menus.size(), 2u);
  EXPECT_EQ(menus[menus.size() - 2], "LevelPaused");
  EXPECT_EQ(menus.back(), "GamePlayHUD");
  const kbtest::TraceEvent* resumeMusic = inPlay("sound", {{"kind", "music"}, {"slot", 1}});
  ASSERT_NE(resumeMusic, nullptr);
  EXPECT_NEAR(resumeMusic->t, p + 5.0 + frame, frame);
}

}  // namespace

// A bow without arrows is passed over: five shots empty the quiver (the HUD offers a refill, and
// the player resumes), then "SelectWeapon" goes from the sword straight back to bare hands.
TEST(CombatScript, TheWeaponChoiceSkipsTheBowOnceItsArrowsAreSpent) {
  std::string script = "0.5 press SelectWeapon\n1.5 press SelectWeapon\n";  // the sword, then the bow
  for (int i = 0; i < 5; ++i) script += std::to_string(3.0 + 1.6 * i) + " press Punch\n";
  script += "11.0 tap ResumeButton\n12.0 press SelectWeapon\n13.5 press SelectWeapon\n14.5 press SelectWeapon\n";
  auto run = kbtest::runScenario(
      {.scene = "Arena", .seconds = 16.0f + kbtest::kPlayFrom, .input = kbtest::afterOpening(script)});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.values("hero.maxArrowContains"), (std::vector<nlohmann::json>{5, 4, 3, 2, 1, 0}));
  // Bow stowed (the choice wraps to bare hands), the sword drawn, the sword stowed: no empty bow.
  EXPECT_EQ(run.values("hero.weaponState"),
            (std::vector<nlohmann::json>{"None", "Sword", "Bow", "None", "Sword", "None"}));
}

// Level 0 as a newcomer plays it, by the controls alone: the sword drawn, the stick forward along
// the road, strikes pressed again and again whenever a guard is met; the camera never turned. The
// hero fells the road's patrol and then the carter, who comes at him from the side: the lock passed
// on and the soft aim turn him to each.
TEST(CombatScript, OnLevelZeroTheSwordFellsTwoGuardsInARowWithoutTurningTheCamera) {
  std::ostringstream play;
  play << "0.0 press SelectWeapon\n";
  double t = 0.6;
  auto walk = [&](double seconds) {
    // A touch of left keeps him on the road, which the view looks along a little to its right.
    play << t << " axis Vertical 1\n"
         << t << " axis Horizontal -0.3\n"
         << t + seconds << " axis Vertical 0\n"
         << t + seconds << " axis Horizontal 0\n";
    t += seconds;
  };
  auto fight = [&](int strikes) {
    for (int i = 0; i < strikes; ++i, t += 0.45) play << t << " press Punch\n";
  };
  walk(7);
  fight(30);
  walk(5);
  fight(30);
  walk(6);
  fight(30);
  walk(6);
  fight(30);
  const std::string script = play.str();
  ASSERT_EQ(script.find(" pad "), std::string::npos) << "no camera drag";
  auto run = kbtest::runScenario({.scene = "GamePlay",
                                  .seconds = static_cast<float>(t) + kbtest::kPlayFrom,
                                  .input = kbtest::afterOpening(script),
                                  .level = 0,
                                  .noAds = true});
  ASSERT_EQ(run.status, 0) << run.error;
  auto kills = run.values("EnemyDiedCounter");
  ASSERT_GE(kills.size(), 3u) << "two guards felled";
  EXPECT_EQ(kills[2], 2);
  auto weapons = run.values("hero.weaponState");
  EXPECT_EQ(weapons.back(), "Sword") << "the sword all along";
  EXPECT_GT(run.values("hero.currentHealth").back().get<int>(), 0);
  EXPECT_FALSE(run.has("var", {{"name", "currentGameState"}, {"value", "LevelFailed"}}));
}
