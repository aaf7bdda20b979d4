// The challenges on level 0's layout, built from the data folder as the game builds them: the
// group held back in the story level wakes by the challenge's number, every guard of the challenge
// (the wave's waiting ones too) is counted for the gate's checkpoint, and the checkpoint completes
// only once they are all dead.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "hero/player_weapon.h"
#include "npc/enemy_ai.h"
#include "npc/enemy_wave_controller.h"
#include "state/challenge_group.h"
#include "state/game_constants.h"
#include "state/ring.h"
#include "support/level_world.h"
#include "ui/cutscene/cut_scene_controller.h"
#include "ui/cutscene/cut_scene_text.h"

namespace {

constexpr int kStoryGuards = 5;

struct ChallengeCase {
  int dungeonLevel;  // -1: the story level 0
  int guards;        // every guard of the level once the group woke, waiting ones included
  int waveGuards;    // of them, in the challenge's wave
  int captains;
  const char* wave;  // the wave controller's object
};

const ChallengeCase kStory{-1, kStoryGuards, 0, 0, nullptr};
// Each later challenge is harder: more guards, a larger wave, more captains.
const ChallengeCase kChallenges[] = {
    {0, 13, 5, 1, "Wave0"},
    {1, 16, 6, 3, "Wave1"},
    {2, 19, 8, 5, "Wave2"},
};

class ChallengeLevels : public kbtest::LevelWorld {
 protected:
  // Level 0 as a story level (-1) or as challenge `n`, the state set as HUD.AcceptChallenge sets it.
  void load(int dungeonLevel) {
    GameConstants::isDungeonModeActivated = dungeonLevel >= 0;
    GameConstants::currentDungeonLevel = std::max(dungeonLevel, 0);
    GameConstants::currentLevel = 0;
    w.scenes().loadNow("GamePlay");
    // Play starts at once: the opening cut scene and the camera sequence are left out, so that
    // they do not open the objective panel midway.
    if (auto* opening = w.findObjectOfType<CutSceneController>()) {
      for (kb::SceneObject* cut : opening->cutScenes)
        if (cut) cut->setActive(false);
      w.destroy(opening);
    }
    if (auto* sequence = w.findObjectOfType<CutSceneText>()) w.destroy(sequence);
    GameConstants::currentGameState = GameState::GamePlay;  // as after the objective panel
    GameConstants::isLevelOpening = false;                  // and the flight that hands play over
    hero = w.find("Ninja");
    ASSERT_NE(hero, nullptr);
    run(0.1f);  // the first frame's starts: the group wakes, the wave's first step
    ring = w.find("Level0/GateRing");
    ASSERT_NE(ring, nullptr);
  }
  // Every guard of the level copy, inactive ones too.
  std::vector<EnemyAI*> allGuards() const {
    std::vector<EnemyAI*> out;
    for (const auto& o : w.objects())
      if (o->isLive() && !o->isDestroyed() && o->compareTag("Enemy"))
        if (auto* ai = o->getComponent<EnemyAI>()) out.push_back(ai);
    return out;
  }
  kb::SceneObject* challengeChild(const std::string& name) const {
    kb::SceneObject* group = w.find("Level0/Challenge");
    if (!group) return nullptr;
    for (kb::Transform* c : group->transform().children())
      if (c->object().name() == name) return &c->object();
    return nullptr;
  }
  void teleport(const glm::vec3& p) {
    if (auto* body = hero->getComponent<kb::RigidBody>()) {
      body->setKinematic(false);
      body->setPosition(p);
    }
    hero->transform().setPosition(p);
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) w.frame(1.0f / 60.0f);
  }
  // Strikes every guard now in play with the hero's sword, through the weapon-hit rule, until it
  // dies (a guard may parry).
  void strikeDownTheGuardsOut() {
    auto& sword = w.spawn("SwordStrike")->addComponent<PlayerWeapon>();
    sword.currentWeapon = PlayerWeapon::Weapon::Sword;
    for (kb::SceneObject* g : w.findAllWithTag("Enemy"))
      if (auto* ai = g->getComponent<EnemyAI>())
        for (int i = 0; i < 100 && !ai->isDied; ++i) sword.WeaponAttack(&g->transform());
    w.destroy(&sword.object());
  }

  kb::SceneObject* hero = nullptr;
  kb::SceneObject* ring = nullptr;
};

class EachChallenge : public ChallengeLevels, public ::testing::WithParamInterface<ChallengeCase> {};

TEST_P(EachChallenge, WakesItsGroupAndCountsEveryGuardForTheCheckpoint) {
  const ChallengeCase& c = GetParam();
  load(c.dungeonLevel);
  const bool challenge = c.dungeonLevel >= 0;
  auto* group = w.find("Level0/Challenge")->getComponent<ChallengeGroup>();
  ASSERT_NE(group, nullptr);

  int inPlay = 0, waiting = 0, captains = 0;
  for (EnemyAI* g : allGuards()) {
    const bool mine = challenge && g->object().parent() == challengeChild(c.wave);
    if (g->object().activeInHierarchy()) {
      ++inPlay;
    } else if (mine) {
      ++waiting;
    } else {
      continue;  // held back for another challenge, or the story level's group asleep
    }
    if (g->isArrowAndSurrikenAccepted) ++captains;  // the captain's shield
  }
  EXPECT_EQ(inPlay + waiting, c.guards);
  EXPECT_EQ(group->challengeGuards(), challenge ? c.guards : 0);
  EXPECT_EQ(ring->getComponent<Ring>()->totalEnemies, challenge ? c.guards : -1)
      << "the story level's checkpoint counts for itself, if ever";
  EXPECT_EQ(captains, c.captains);

  // Only this challenge's wave runs; the others' stay asleep with their guards.
  for (const ChallengeCase& other : kChallenges) {
    kb::SceneObject* wave = challengeChild(other.wave);
    ASSERT_NE(wave, nullptr) << other.wave;
    EXPECT_EQ(wave->activeSelf(), c.wave && std::string(c.wave) == other.wave) << other.wave;
  }
  if (challenge) {
    auto* waves = challengeChild(c.wave)->getComponent<EnemyWaveController>();
    ASSERT_NE(waves, nullptr);
    EXPECT_EQ(static_cast<int>(waves->enemies.size()), c.waveGuards);
    EXPECT_TRUE(waves->isReleasing());
    // Every guard of the challenge can reach the hero's ground: a wave that hunts him gets there.
    const glm::vec3 start = hero->transform().position();
    for (EnemyAI* g : allGuards()) {
      if (!g->object().activeInHierarchy() && g->object().parent() != challengeChild(c.wave)) continue;
      SCOPED_TRACE(g->object().name());
      EXPECT_EQ(nav->mesh()->findPath(g->transform().position(), start).status, kb::NavPathStatus::Complete);
    }
  } else {
    EXPECT_EQ(static_cast<int>(w.findAllWithTag("Enemy").size()), kStoryGuards) << "the story level as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Level0, EachChallenge,
                         ::testing::Values(kStory, kChallenges[0], kChallenges[1], kChallenges[2]),
                         [](const ::testing::TestParamInfo<ChallengeCase>& i) {
                           return i.param.dungeonLevel < 0 ? std::string("Story")
                                                           : "Challenge" + std::to_string(i.param.dungeonLevel);
                         });

class ChallengeCheckpoint : public ChallengeLevels, public ::testing::WithParamInterface<ChallengeCase> {};

// The hero reaches the gate with guards left: the objective panel, the checkpoint stays. The
// guards struck down as they come out, waves included, he comes back: the challenge is won.
TEST_P(ChallengeCheckpoint, ShowsTheObjectiveWithGuardsLeftAndCompletesWhenAllAreDead) {
  const ChallengeCase& c = GetParam();
  load(c.dungeonLevel);
  GameConstants::isShieldVisible = true;  // the hunting wave costs the hero no health meanwhile
  const glm::vec3 gate = ring->transform().position() + glm::vec3(0, 0.1f, 0);
  const glm::vec3 away = gate - glm::vec3(0, 0, 8);

  teleport(gate);
  run(0.3f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective);
  ASSERT_NE(w.find("Level0/GateRing"), nullptr) << "the checkpoint waits for the next visit";

  GameConstants::currentGameState = GameState::GamePlay;  // the player closes the panel
  teleport(away);
  auto* waves = challengeChild(c.wave)->getComponent<EnemyWaveController>();
  ASSERT_NE(waves, nullptr);
  // Every guard struck down as he comes out, until the wave's last guards are out.
  const auto released = [&] { return waves->currentEnemy >= static_cast<int>(waves->enemies.size()); };
  for (int s = 0; s < 400 && !released(); ++s) {
    strikeDownTheGuardsOut();
    run(0.5f);
  }
  ASSERT_TRUE(released()) << "the wave is out";
  EXPECT_LT(GameConstants::EnemyDiedCounter, c.guards) << "the last wave still stands";
  teleport(gate);
  run(0.3f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective);
  ASSERT_NE(w.find("Level0/GateRing"), nullptr) << "the checkpoint waits for the next visit";

  GameConstants::currentGameState = GameState::GamePlay;
  teleport(away);
  strikeDownTheGuardsOut();
  run(0.5f);
  EXPECT_EQ(GameConstants::EnemyDiedCounter, c.guards);
  teleport(gate);
  run(0.3f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelCompleted);
}

INSTANTIATE_TEST_SUITE_P(Level0, ChallengeCheckpoint, ::testing::ValuesIn(kChallenges),
                         [](const ::testing::TestParamInfo<ChallengeCase>& i) {
                           return "Challenge" + std::to_string(i.param.dungeonLevel);
                         });

}  // namespace
