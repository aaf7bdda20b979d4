// The gameplay scene and the arena level from the data folder, built the way the game builds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/sound_manager.h"
#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "hero/hero.h"
#include "hero/player_weapon.h"
#include "npc/enemy_ai.h"
#include "npc/npc.h"
#include "state/door.h"
#include "state/game_constants.h"
#include "state/level.h"
#include "state/level_loader.h"
#include "state/ring.h"

namespace {

// The hero's state as guards read it, for scenes whose hero has no controller of his own yet.
struct ArenaHeroState : kb::Behaviour {
  bool isDied = false;
  kb::Transform* ememyForTarget = nullptr;
  static void describe(kb::TypeBuilder<ArenaHeroState>& t) {
    t.field("isDied", &ArenaHeroState::isDied).field("ememyForTarget", &ArenaHeroState::ememyForTarget);
  }
};

class ArenaLevelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    kb::TypeRegistry& reg = kb::TypeRegistry::instance();
    if (!reg.find("ArenaHeroState")) reg.add<ArenaHeroState>("ArenaHeroState");
    if (reg.find("LevelLoader") && reg.find("EnemyAI") && reg.find("MeshRenderer")) return;
    kb::registerPhysicsTypes(reg);
    kb::registerNavTypes(reg);
    kb::registerAnimTypes(reg);
    kb::registerAudioTypes(reg);
    kb::registerRenderTypes(reg);
    kb::registerUiTypes(reg);
    registerGameAudioTypes(reg);
    registerHeroTypes(reg);
    registerLevelTypes(reg);
    registerNpcTypes(reg);
    reg.addEnum<GameState>("GameState", {"GamePlay", "LevelCompleted", "LevelFailed", "LevelPaused", "LevelObjective"});
  }
  void SetUp() override {
    GameConstants::resetToInitialValues();
    kb::installData(w, KB_SOURCE_DIR "/data");
    physics = std::make_unique<kb::PhysicsWorld>(w);
    nav = std::make_unique<kb::NavSystem>(w);
    kb::installAnimation(w);
    kb::registerUiAssets(w.assets());
    mixer = kb::installAudio(w, kb::AudioOptions{});
  }
  void TearDown() override {
    w.unloadScene();
    kb::uninstallAnimation(w);
  }
  void load(int level) {
    GameConstants::currentLevel = level;
    w.scenes().loadNow("GamePlay");
    kb::SceneObject* hero = w.find("Ninja");
    if (hero && !hero->getComponent<ArenaHeroState>()) hero->addComponent<ArenaHeroState>();
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) w.frame(1.0f / 60.0f);
  }

  kb::World w;
  std::unique_ptr<kb::PhysicsWorld> physics;
  std::unique_ptr<kb::NavSystem> nav;
  std::unique_ptr<kb::AudioMixer> mixer;
};

TEST_F(ArenaLevelTest, EveryLevelBuildsTheArenaAtItsStartPoint) {
  for (int level : {0, 4, 8}) {
    load(level);
    SCOPED_TRACE(level);
    kb::SceneObject* hero = w.find("Ninja");
    ASSERT_NE(hero, nullptr) << "the hero is awake";
    kb::SceneObject* start = w.find("StartPoints/Start" + std::to_string(level));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(hero->transform().position(), start->transform().position());
    ASSERT_NE(w.find("LevelArena"), nullptr);
    EXPECT_EQ(w.findAllWithTag("Enemy").size(), 8u);
    ASSERT_NE(nav->mesh(), nullptr) << "the navigation mesh is built with the level";
    w.unloadScene();
  }
}

TEST_F(ArenaLevelTest, TheArenaHoldsWhatTheLevelsNeed) {
  load(0);
  auto* gate = w.find("LockupGate");
  ASSERT_NE(gate, nullptr);
  ASSERT_NE(gate->getComponent<Door>(), nullptr);
  EXPECT_TRUE(gate->getComponent<Door>()->isKeyExist);
  EXPECT_FALSE(gate->getComponent<kb::BoxCollider>()->isTrigger()) << "the leaf is the first box collider";
  for (const char* name : {"HelpUs", "Climb", "Arrows01", "Surrikens01"}) EXPECT_NE(w.find(name), nullptr) << name;
  EXPECT_EQ(w.find("Beam")->layer(), 9);

  kb::SceneObject* ring = w.find("FinalRing");
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(ring->getComponent<Ring>(), nullptr);
  ASSERT_EQ(ring->transform().childCount(), 3);
  EXPECT_NE(ring->transform().child(0)->object().getComponent<kb::ClipPlayer>(), nullptr);
  EXPECT_FALSE(ring->transform().child(2)->object().activeSelf());

  int patrolling = 0, posed = 0, shielded = 0, lookouts = 0, talking = 0, sitting = 0;
  for (kb::SceneObject* g : w.findAllWithTag("Enemy")) {
    auto* ai = g->getComponent<EnemyAI>();
    ASSERT_NE(ai, nullptr) << g->name();
    (ai->patrolWayPoints.size() >= 2 ? patrolling : posed) += 1;
    shielded += ai->isArrowAndSurrikenAccepted;
    lookouts += ai->isLevelFailWhenCaught;
    talking += ai->isTalking;
    sitting += ai->isSitting;
    for (kb::BoxCollider* c : ai->weaponColliders) {
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(c->object().compareTag("Weapon"));
      EXPECT_NE(c->object().getComponent<PlayerWeapon>(), nullptr);
    }
  }
  EXPECT_EQ(patrolling, 2);
  EXPECT_EQ(posed, 6);
  EXPECT_EQ(shielded, 1);
  EXPECT_EQ(lookouts, 1);
  EXPECT_EQ(talking, 2);
  EXPECT_EQ(sitting, 1);
}

TEST_F(ArenaLevelTest, PatrolsWalkTheirLoopsOnTheMesh) {
  load(0);
  auto* a = w.find("PatrolA")->getComponent<EnemyAI>();
  const glm::vec3 from = a->transform().position();
  run(3.0f);
  EXPECT_GT(glm::distance(from, a->transform().position()), 2.0f);
  EXPECT_TRUE(a->isPatrolling);
  EXPECT_FALSE(a->isStartTracking);
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);
}

TEST_F(ArenaLevelTest, TheLookoutEndsTheLevelWhenTheHeroComesNear) {
  load(0);
  run(0.5f);
  kb::SceneObject* lookout = w.find("Lookout");
  kb::SceneObject* hero = w.find("Ninja");
  hero->getComponent<kb::RigidBody>()->setPosition(lookout->transform().position() + glm::vec3(0, 0.1f, 2.0f));
  run(0.2f);
  EXPECT_FLOAT_EQ(w.timeScale(), 0.1f);
  run(6.0f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelFailed);
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
}

}  // namespace
