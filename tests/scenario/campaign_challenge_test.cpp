// The first challenge as the campaign meets it: level 1 won with two arrows (the hero's own stock)
// and the walk into its checkpoint, the challenge accepted on the completed panel by a tap, played
// by the level bot to its end on level 0's layout; then Next level starts level 2, or, when the bot
// lost it, Restart replays level 1. The taps after level 1 are the campaign player's.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/settings.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/text.h"
#include "hero/hero_ctrl.h"
#include "npc/enemy_ai.h"
#include "state/game_constants.h"
#include "support/arena_play.h"
#include "support/campaign_player.h"
#include "ui/hud/hud.h"

namespace {

// Whether the level bot wins the first challenge today; once it does, the run must reach level 2.
constexpr bool kTheBotWinsTheFirstChallenge = true;

class FirstChallenge : public kbtest::ArenaPlay {
 protected:
  FirstChallenge() : store_(saveDir()) {
    scene = "GamePlay";
    kb::KeyValueStore::setCurrent(&store_);
    kb::Settings::instance().set("adsVisible", "false");  // requested and counted, no card over the panels
  }
  ~FirstChallenge() override {
    kb::KeyValueStore::setCurrent(nullptr);
    kb::Settings::instance().clear();
  }
  static std::string saveDir() {
    const std::string dir = std::string(KB_BINARY_DIR) + "/test-scenarios/first-challenge";
    std::filesystem::remove_all(dir);
    return dir;
  }
  bool guardDied(const char* name) {
    auto* ai = object("Level1/" + std::string(name)).getComponent<EnemyAI>();
    return ai && ai->isDied;
  }
  // An arrow at the guard straight ahead, 8 m off: beyond his notice.
  void shootFrom(const glm::vec3& at, float yaw) {
    place(at, yaw);
    press("Punch");
    run(2.5f);
  }

  kb::KeyValueStore store_;
};

TEST_F(FirstChallenge, AcceptedAfterLevelOnePlayedToItsEndThenNextStartsLevelTwo) {
  GameConstants::currentScene = GameConstants::GAMEPLAY_SCREEN;  // as the level tile leaves it
  GameConstants::unlockedLevel = 1;
  load(1, true);
  press("SelectWeapon");  // the sword, then the bow
  run(0.4f);
  press("SelectWeapon");
  run(1.0f);
  ASSERT_EQ(hero->weaponState, HeroCtrl::WeaponState::Bow);
  shootFrom({30.0f, 0.0f, 12.0f}, 0.0f);  // the guard at the foot of the stair
  ASSERT_TRUE(guardDied("StairGuard"));
  shootFrom({-22.0f, 6.0f, 0.0f}, 90.0f);  // the west lookout, along the wall walk
  ASSERT_TRUE(guardDied("LookoutWest"));
  ASSERT_EQ(GameConstants::EnemyDiedByArrowCounter, 2);
  place(object("Level1/WallRing").transform().position() - glm::vec3(0.0f, 0.0f, 3.0f), 0.0f);
  stick(0.0f, 1.0f);
  ASSERT_TRUE(runUntil([] { return GameConstants::currentGameState == GameState::LevelCompleted; }, 4.0f));
  stick(0.0f, 0.0f);
  EXPECT_EQ(store_.getInt("unlockedLevel_ep", 0), 2);

  // From the completed panel on, the campaign player: the challenge, then the panel after it.
  kbtest::CampaignPlayer player;
  player.install(w);
  bool challengeLayout = false;
  std::string objective;
  const bool leftTheChallenge = runUntil(
      [&] {
        if (w.scenes().activeSceneName() != "GamePlay" || w.quitRequested()) return w.quitRequested();
        if (GameConstants::isDungeonModeActivated) {
          challengeLayout = challengeLayout || (w.find("Level0") && !w.find("Level1"));
          if (GameConstants::currentGameState == GameState::LevelObjective)
            if (HUD* hud = w.findObjectOfType<HUD>(); hud && hud->objectiveTxt) objective = hud->objectiveTxt->text;
          return false;
        }
        return player.attempts().size() >= 2 && (w.find("Level2") || w.find("Level1"));
      },
      1200.0f);
  std::printf("%s", player.table().c_str());
  ASSERT_TRUE(leftTheChallenge) << player.stopReason();
  ASSERT_GE(player.attempts().size(), 2u);
  const kbtest::CampaignAttempt& challenge = player.attempts()[1];
  EXPECT_EQ(challenge.challenge, 0);
  EXPECT_EQ(challenge.level, 1);
  EXPECT_TRUE(challengeLayout) << "played on level 0's layout";
  // The challenge's objective (a walk into the gate too early shows it again with what is missing).
  EXPECT_EQ(objective.substr(0, GameConstants::dungeonTxts[0].size()), GameConstants::dungeonTxts[0]) << objective;
  EXPECT_EQ(store_.getInt("unlockedLevel_ep", 0), 2) << "a challenge unlocks nothing";
  EXPECT_FALSE(GameConstants::isDungeonModeActivated);
  if (challenge.result == "completed") {
    EXPECT_EQ(GameConstants::currentLevel, 2);
    EXPECT_NE(w.find("Level2"), nullptr) << "Next level after the challenge is level 2";
  } else {
    EXPECT_FALSE(kTheBotWinsTheFirstChallenge) << "the bot lost the first challenge: " << challenge.botReport;
    EXPECT_EQ(GameConstants::currentLevel, 1);
    EXPECT_NE(w.find("Level1"), nullptr) << "Restart after the challenge replays level 1";
  }
}

}  // namespace
