// The gameplay scene and the arena level from the data folder, built the way the game builds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/engine_setup.h"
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
#include "support/in_play.h"
#include "support/level_world.h"

namespace {

// The hero's state as guards read it, for scenes whose hero has no controller of his own yet.
struct ArenaHeroState : kb::Behaviour {
  bool isDied = false;
  kb::Transform* ememyForTarget = nullptr;
  // Registering the fields makes them readable by name through the TypeRegistry; load() searches
  // for "isDied" in just this way, so the strings matter as much as the members.
  static void describe(kb::TypeBuilder<ArenaHeroState>& t) {
    t.field("isDied", &ArenaHeroState::isDied).field("ememyForTarget", &ArenaHeroState::ememyForTarget);
  }
};

// Every test calls load() first: heroObj is null until then, and teleport() and heroHealth() use
// it unchecked.
class ArenaLevelTest : public kbtest::LevelWorld {
 protected:
  static void SetUpTestSuite() {
    LevelWorld::SetUpTestSuite();
    kb::TypeRegistry& reg = kb::TypeRegistry::instance();
    // The registry is a singleton that outlives the suite, so the type is added only if an earlier
    // set-up, as in a repeated run, has not done so.
    if (!reg.find("ArenaHeroState")) reg.add<ArenaHeroState>("ArenaHeroState");
  }
  void load(int level) {
    // Set ahead of loadNow() so that the level number is already in place while the arena is
    // built.
    GameConstants::currentLevel = level;
    w.scenes().loadNow("Arena");
    kbtest::skipOpening(w);                                 // the tests here are of play
    GameConstants::currentGameState = GameState::GamePlay;  // as after the objective panel
    heroObj = w.find("Ninja");
    ASSERT_NE(heroObj, nullptr);
    bool controlled = false;
    for (auto& c : heroObj->components())
      if (const kb::TypeInfo* info = kb::TypeRegistry::instance().typeOf(*c))
        controlled |= info->field("isDied") != nullptr;
    if (!controlled) heroObj->addComponent<ArenaHeroState>();
  }
  // Puts the hero somewhere at once, as if he had walked there.
  void teleport(const glm::vec3& p) {
    // Body and transform are both moved, so that neither is left holding the old place.
    if (auto* body = heroObj->getComponent<kb::RigidBody>()) body->setPosition(p);
    heroObj->transform().setPosition(p);
  }
  // Reads the first field named "currentHealth" among the hero's components, so no controller type
  // is named here. Without one it gives -1, which a caller can tell from real health by asking for
  // more than 0.
  int heroHealth() const {
    for (auto& c : heroObj->components())
      if (const kb::TypeInfo* info = kb::TypeRegistry::instance().typeOf(*c))
        if (const kb::FieldInfo* f = info->field("currentHealth")) return *f->get(*c).as<int>();
    return -1;
  }
  void run(float seconds) {
    // The added half rounds to the nearest frame: 0.3 s gives 18.5, cut to 18 frames. Without it a
    // product just under 18 would lose a frame.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) w.frame(1.0f / 60.0f);
  }

  kb::SceneObject* heroObj = nullptr;
};

TEST_F(ArenaLevelTest, EveryLevelBuildsTheArenaAtItsStartPoint) {
  for (int level : {0, 4, 8}) {
    load(level);
    SCOPED_TRACE(level);
    kb::SceneObject* hero = w.find("Ninja");
    // A fatal assertion inside load() leaves only load(), so the hero is checked again before he
    // is used.
    ASSERT_NE(hero, nullptr) << "the hero is awake";
    kb::SceneObject* start = w.find("StartPoints/Start" + std::to_string(level));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(hero->transform().position(), start->transform().position());
    ASSERT_NE(w.find("LevelArena"), nullptr);
    EXPECT_EQ(w.findAllWithTag("Enemy").size(), 8u);
    ASSERT_NE(nav->mesh(), nullptr) << "the navigation mesh is built with the level";
    // The next level loads into the same world, so this one must go first or its guards would be
    // counted too.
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
  // Fatal, because the children are then taken by index: the first carries the clip player, the
  // third starts switched off.
  ASSERT_EQ(ring->transform().childCount(), 3);
  EXPECT_NE(ring->transform().child(0)->object().getComponent<kb::ClipPlayer>(), nullptr);
  EXPECT_FALSE(ring->transform().child(2)->object().activeSelf());

  // Patrolling and posed exclude each other, split at two way points, and add up to the 8 guards.
  // The other four counts may overlap, each flag adding 0 or 1.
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
  // This is the straight distance between the two ends, not the length walked, so the run must be
  // too short for the loop to bring him back near his start.
  EXPECT_GT(glm::distance(from, a->transform().position()), 2.0f);
  EXPECT_TRUE(a->isPatrolling);
  EXPECT_FALSE(a->isStartTracking);
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);
}

TEST_F(ArenaLevelTest, TheLookoutEndsTheLevelHalfAGameSecondAfterNoticingTheHero) {
  load(0);
  run(0.5f);
  kb::SceneObject* lookout = w.find("Lookout");
  teleport(lookout->transform().position() + glm::vec3(0, 0.1f, 2.0f));
  double noticed = -1.0, failed = -1.0;
  // With the time scale at 0.1 a frame adds about 1/600 s of game time, so half a game second
  // takes some 300 frames. The limit of 720 leaves the rest for being noticed.
  for (int i = 0; i < 60 * 12 && failed < 0.0; ++i) {
    w.frame(1.0f / 60.0f);
    // The -1 means not yet seen, so only the first frame of tracking is stamped, and the slow
    // motion is checked in that same frame.
    if (noticed < 0.0 && lookout->getComponent<EnemyAI>()->isStartTracking) {
      noticed = w.time();
      EXPECT_FLOAT_EQ(w.timeScale(), 0.1f);
    }
    if (GameConstants::currentGameState == GameState::LevelFailed) failed = w.time();
  }
  // Both marks must be real times before they are subtracted.
  ASSERT_GE(noticed, 0.0);
  ASSERT_GE(failed, 0.0);
  // Within a frame: a wait begun in the update pass counts from the clock of the frame before.
  EXPECT_NEAR(failed - noticed, 0.5, 0.02);
  run(3.0f);  // the level-end sequence's own slow motion is over too
  EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
}

TEST_F(ArenaLevelTest, ReachingTheCheckpointJudgesTheLevel) {
  load(0);
  run(0.3f);
  // Set again after the run-in, so that the checkpoint is judged from play whatever those frames
  // did to the state.
  GameConstants::currentGameState = GameState::GamePlay;
  // He first spends 6 frames 3 m short of the ring, so that the next move brings him into it from
  // outside.
  teleport(w.find("FinalRing")->transform().position() + glm::vec3(0, 0.05f, -3.0f));
  run(0.1f);
  teleport(w.find("FinalRing")->transform().position() + glm::vec3(0, 0.05f, 0));
  run(0.3f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelCompleted);
  EXPECT_EQ(w.find("FinalRing"), nullptr);
}

TEST_F(ArenaLevelTest, AtLevelOneTheCheckpointSendsTheHeroBackToHisObjective) {
  load(1);
  run(0.3f);
  GameConstants::currentGameState = GameState::GamePlay;
  teleport(w.find("FinalRing")->transform().position() + glm::vec3(0, 0.05f, 0));
  run(0.3f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective);
  // Unlike a completed level, this one keeps its ring, and the pointer is used next.
  ASSERT_NE(w.find("FinalRing"), nullptr);
  // The posted guards and the first wave out of the yard; the eight waiting in it are not counted.
  EXPECT_EQ(w.find("FinalRing")->getComponent<Ring>()->totalEnemies, 8 + 3);
}

TEST_F(ArenaLevelTest, TheHeroOpensTheCellGateByWalkingIntoIt) {
  load(0);
  run(0.3f);
  GameConstants::currentGameState = GameState::GamePlay;
  kb::SceneObject* gate = w.find("LockupGate");
  teleport(gate->transform().position() + glm::vec3(1.5f, 0.05f, -1.0f));
  run(0.3f);
  EXPECT_TRUE(gate->getComponent<Door>()->isGateOpen);
  // The full quarter turn has to be done within the 18 frames just run.
  EXPECT_NEAR(gate->transform().localEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(ArenaLevelTest, AGuardStrikesTheHeroDownByTheWeaponsHalfPower) {
  load(0);
  run(0.3f);
  GameConstants::currentGameState = GameState::GamePlay;
  kb::SceneObject* guard = w.find("IdleGuard");
  const glm::vec3 g = guard->transform().position();
  // Measured along the guard's own forward, so the hero stands 2.2 m in front of him whichever way
  // he is posed.
  teleport(g + guard->transform().forward() * 2.2f + glm::vec3(0, 0.05f, 0));
  const int before = heroHealth();
  ASSERT_GT(before, 0);
  int last = before;
  std::vector<int> losses;
  // Up to 8 s of play, stopping early once the state leaves GamePlay. Each drop between two frames
  // is one entry: 100 to 75 records 25. A rise is not recorded but still moves `last`, so the next
  // drop is measured from the new value.
  for (int i = 0; i < 60 * 8 && GameConstants::currentGameState == GameState::GamePlay; ++i) {
    w.frame(1.0f / 60.0f);
    const int now = heroHealth();
    if (now < last) losses.push_back(last - now);
    last = now;
  }
  EXPECT_TRUE(guard->getComponent<EnemyAI>()->isStartTracking);
  // Without this the loop below would pass on an empty list. Only the size of each loss is fixed,
  // not how many there are or their order.
  ASSERT_FALSE(losses.empty()) << "the guard never landed a strike";
  for (int loss : losses) EXPECT_TRUE(loss == 25 || loss == 15) << "sword 25, kick 15; lost " << loss;
}

}  // namespace
