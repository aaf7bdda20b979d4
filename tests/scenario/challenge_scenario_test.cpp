// The first challenge as a player meets it once he has accepted it after level 1: level 0's layout
// with the challenge's guards and wave, its objective, the gate's checkpoint asking for every
// guard, and the challenge won; the controls are the player's (taps and the stick).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "engine/input/screen_locator.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/text.h"
#include "hero/hero_ctrl.h"
#include "hero/player_weapon.h"
#include "level_flow_support.h"
#include "npc/enemy_ai.h"
#include "npc/enemy_wave_controller.h"
#include "state/game_constants.h"
#include "state/ring.h"
#include "support/arena_play.h"
#include "support/in_play.h"
#include "support/scenario.h"
#include "ui/hud/hud.h"

namespace {

class ChallengeScenario : public kbtest::ArenaPlay {
 protected:
  ChallengeScenario() : store_(saveDir()) {
    scene = "GamePlay";
    kb::KeyValueStore::setCurrent(&store_);
  }
  ~ChallengeScenario() override {
    player_.reset();
    kb::KeyValueStore::setCurrent(nullptr);
  }
  static std::string saveDir() {
    const std::string dir = std::string(KB_BINARY_DIR) + "/test-scenarios/challenge-scenario";
    std::filesystem::remove_all(dir);
    return dir;
  }
  // The input script's `tap NAME`, played from now, once the object holds still on screen (a
  // panel's entrance has ended), as a player waits before tapping.
  bool tap(const std::string& name) {
    auto* locator = w.service<kb::ScreenLocator>();
    std::optional<glm::vec2> last;
    bool still = false;
    for (int i = 0; i < 600 && !still; ++i) {
      const std::optional<glm::vec2> now = locator->locate(name).centre;
      still = now && last && glm::distance(*last, *now) < 1.0f;
      last = now;
      frames(1);
    }
    if (!still) return false;
    player_ =
        std::make_unique<kb::InputScriptPlayer>(kb::InputScript::parse("0 tap " + name + "\n", "challenge"), *input);
    player_->install(w);
    frames(3);
    return true;
  }
  // Strikes every guard in play with the sword, through the weapon-hit rule, until it dies.
  void strikeDownTheGuardsOut(const std::function<bool(const kb::SceneObject&)>& which = nullptr) {
    auto& sword = w.spawn("SwordStrike")->addComponent<PlayerWeapon>();
    sword.currentWeapon = PlayerWeapon::Weapon::Sword;
    for (kb::SceneObject* g : w.findAllWithTag("Enemy"))
      if (auto* ai = g->getComponent<EnemyAI>(); ai && (!which || which(*g)))
        for (int i = 0; i < 100 && !ai->isDied; ++i) sword.WeaponAttack(&g->transform());
    w.destroy(&sword.object());
  }
  // Walks the hero with the stick from 3 m south of the checkpoint into it.
  void walkInto(const char* ring) {
    stick(0.0f, 0.0f);
    place(object(ring).transform().position() - glm::vec3(0.0f, 0.0f, 3.0f), 0.0f);
    stick(0.0f, 1.0f);
  }
  std::string objectiveText() {
    HUD* hud = w.findObjectOfType<HUD>();
    return hud && hud->objectiveTxt ? hud->objectiveTxt->text : std::string("(no objective text)");
  }

  kb::KeyValueStore store_;
  std::unique_ptr<kb::InputScriptPlayer> player_;
};

TEST_F(ChallengeScenario, TheFirstChallengeIsWonOnlyWithEveryGuardDead) {
  // Level 0 built as the challenge after level 1, with the state HUD.AcceptChallenge leaves.
  GameConstants::currentScene = GameConstants::GAMEPLAY_SCREEN;
  GameConstants::isDungeonModeActivated = true;
  GameConstants::currentDungeonLevel = 0;
  GameConstants::unlockedLevel = 2;
  load(0, true);
  ASSERT_NE(w.find("Level0"), nullptr);
  frames(6);  // the group's start

  // The level's opening is over (the fixture leaves it out): the challenge's objective stood in it.
  EXPECT_TRUE(object("Level0/Challenge/FieldGuardWest").activeInHierarchy()) << "the challenge's guards are awake";
  int asleep = 0;
  for (kb::Transform* c : object("Level0/Challenge").transform().children()) asleep += c->object().activeSelf() ? 0 : 1;
  EXPECT_EQ(asleep, 6) << "the later challenges' guards, quiver and waves sleep";
  EXPECT_EQ(object("Level0/GateRing").getComponent<Ring>()->totalEnemies, 13);
  auto* waves = object("Level0/Challenge/Wave0").getComponent<EnemyWaveController>();
  ASSERT_NE(waves, nullptr);

  GameConstants::isShieldVisible = true;  // the hunters cost the hero nothing while the test waits
  // The gate's own guards struck down (a guard beside him turns the hero to face him); at the gate
  // with the others standing: the challenge's objective again, the checkpoint stays.
  const glm::vec3 gate = object("Level0/GateRing").transform().position();
  strikeDownTheGuardsOut(
      [&](const kb::SceneObject& g) { return glm::distance(g.transform().position(), gate) < 16.0f; });
  const int nearGate = GameConstants::EnemyDiedCounter;
  ASSERT_GT(nearGate, 0);
  walkInto("Level0/GateRing");
  ASSERT_TRUE(runUntil([] { return GameConstants::currentGameState == GameState::LevelObjective; }, 4.0f))
      << "the hero stopped at " << heroPosition().x << ", " << heroPosition().z << " in state "
      << gameStateName(GameConstants::currentGameState);
  EXPECT_LT(GameConstants::EnemyDiedCounter, 13);
  EXPECT_EQ(objectiveText(), GameConstants::dungeonTxts[0]);
  stick(0.0f, 0.0f);
  ASSERT_TRUE(tap("ObjectiveButton"));
  ASSERT_TRUE(runUntil([] { return GameConstants::currentGameState == GameState::GamePlay; }, 2.0f));

  // The guards struck down as they come out, the wave's last ones too (one every 25 s).
  place(gate - glm::vec3(0.0f, 0.0f, 10.0f), 0.0f);
  for (int s = 0; s < 240 && (waves->isReleasing() || GameConstants::EnemyDiedCounter < 13); ++s) {
    strikeDownTheGuardsOut();
    run(0.5f);
  }
  EXPECT_EQ(GameConstants::EnemyDiedCounter, 13);
  walkInto("Level0/GateRing");
  ASSERT_TRUE(runUntil([] { return GameConstants::currentGameState == GameState::LevelCompleted; }, 4.0f));
  run(2.0f);
  EXPECT_EQ(GameConstants::unlockedLevel, 2) << "a challenge unlocks nothing";
  EXPECT_FALSE(store_.hasKey("unlockedLevel_ep"));
}

// The whole program from level 4's checkpoint: the challenge offered on the level-complete panel is
// accepted by a tap, level 0's layout comes up as the second challenge with its group awake, and
// the gate's checkpoint, reached with the guards standing, shows the objective instead of ending it
// (its wave waits for play to begin).
TEST(ChallengeFromTheCompletedPanel, AcceptedAfterLevelFourTheGateAsksForEveryGuard) {
  kbtest::ScenarioOptions o;
  o.scene = "GamePlay";
  o.level = 4;
  o.seconds = 8.0f + kbtest::kPlayFrom;
  o.noAds = true;
  o.input = kbtest::afterOpening("0.0 axis Vertical 1\n3.0 tap AcceptChallengeButton\n");
  const auto beforeTheRing = kbtest::heroBeforeTheLastCheckpoint();
  // In the challenge the hero comes up in the gate's checkpoint.
  const auto atTheGate = kbtest::heroStartsAt({0.0f, 0.0f, 25.5f});
  o.afterSceneLoad = [&](kb::World& w, const std::string& scene) {
    if (GameConstants::isDungeonModeActivated)
      atTheGate(w, scene);
    else
      beforeTheRing(w, scene);
  };
  const kbtest::ScenarioRun run = kbtest::runScenario(o);
  ASSERT_EQ(run.status, 0) << run.error;
  using kbtest::Seen;
  const std::string missing =
      kbtest::missingInOrder(run, {{"var", {{"name", "currentGameState"}, {"value", "LevelCompleted"}}},
                                   {"var", {{"name", "isDungeonModeActivated"}, {"value", true}}},
                                   {"var", {{"name", "currentDungeonLevel"}, {"value", 1}}},
                                   {"scene", {{"name", "GamePlay"}}},
                                   {"log", {{"text", "Challenge:16"}}},
                                   {"var", {{"name", "currentGameState"}, {"value", "LevelObjective"}}}});
  EXPECT_TRUE(missing.empty()) << missing;
  // The checkpoint's objective, at once: the opening's own comes two seconds after the scene.
  const auto scenes = run.all("scene", {{"name", "GamePlay"}});
  ASSERT_EQ(scenes.size(), 2u);
  const auto objectives = run.all("var", {{"name", "currentGameState"}, {"value", "LevelObjective"}});
  ASSERT_FALSE(objectives.empty());
  EXPECT_LT(objectives.front()->t - scenes.back()->t, 1.0);
  const auto completed = run.all("var", {{"name", "currentGameState"}, {"value", "LevelCompleted"}});
  EXPECT_EQ(completed.size(), 1u) << "only level 4 was completed: the challenge goes on";
}

// Level 1 played by the controls from a development start before its stair guard: two arrow
// kills (one each way along the bailey) and the walk into the wall's checkpoint complete it; the
// challenge accepted on the panel comes up at its own start, not at the story level's development
// start (level 0 has no stair guard), and after its opening its own flight flies 9 s before play.
TEST(ChallengeFromTheCompletedPanel, AfterLevelOnePlayedFromADevelopmentStartTheChallengeFliesItsFlight) {
  kbtest::ScenarioOptions o;
  o.scene = "GamePlay";
  o.level = 1;
  o.seconds = 40.0f;
  o.noAds = true;
  o.settings["dev_start"] = "StairGuard";
  o.input =
      "2.3 tap SkipButton\n2.8 tap ObjectiveButton\n3.3 press SelectWeapon\n3.8 press SelectWeapon\n"
      "4.6 press Punch\n6.0 press Punch\n7.0 pad -45 0\n7.5 axis Vertical 1\n9.5 axis Vertical 0\n"
      "10.0 press Punch\n11.5 press Punch\n13.0 press Punch\n14.2 tap ResumeButton\n14.6 pad 90 0\n"
      "15.0 axis Vertical 1\n15.5 pad -6 0\n20.0 tap AcceptChallengeButton\n28.0 tap SkipButton\n"
      "29.0 tap ObjectiveButton\n";
  const kbtest::ScenarioRun run = kbtest::runScenario(o);
  ASSERT_EQ(run.status, 0) << run.error;
  using kbtest::Seen;
  const std::string missing =
      kbtest::missingInOrder(run, {{"var", {{"name", "EnemyDiedByArrowCounter"}, {"value", 2}}},
                                   {"var", {{"name", "currentGameState"}, {"value", "LevelCompleted"}}},
                                   {"var", {{"name", "isDungeonModeActivated"}, {"value", true}}},
                                   {"log", {{"text", "LevelLoader: no development start in a challenge"}}},
                                   {"scene", {{"name", "GamePlay"}}},
                                   {"log", {{"text", "Challenge:13"}}},
                                   {"var", {{"name", "currentGameState"}, {"value", "LevelObjective"}}},
                                   {"var", {{"name", "currentGameState"}, {"value", "GamePlay"}}},
                                   {"log", {{"text", "CutSceneCompleted:E1:Dungeon:0"}}}});
  EXPECT_TRUE(missing.empty()) << missing;
  const auto plays = run.all("var", {{"name", "currentGameState"}, {"value", "GamePlay"}});
  const kbtest::TraceEvent* flown = run.first("log", {{"text", "CutSceneCompleted:E1:Dungeon:0"}});
  ASSERT_NE(flown, nullptr);
  EXPECT_NEAR(flown->t - plays.back()->t, 9.0, 0.05) << "the challenge's own flight, from the objective's close";
}

}  // namespace
