/*
 * Sends a hero into a Ring through checkNextState and checks what follows: the game state, the
 * sound, whether the ring is gone, and whether his body stays frozen. Level, kill counters and
 * game state are globals in GameConstants, so a test sets them before it calls enter. An entry
 * outside GamePlay changes nothing, which is why tests with a second visit put the state back to
 * GamePlay first. The last tests cover the check of the named guards at activation and the timed
 * end of a level.
 */
#include "state/ring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/data_error.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "state/game_constants.h"
#include "state/level.h"

namespace {

// Stands in for the hero's controller: only its declared shuriken stock matters here.
struct StockHolder : kb::Behaviour {
  int maxSurrikenContains = 5;
  // The ring cannot know this test's own type, so it can reach the stock only through the name
  // declared here; renaming the field would cut the link.
  static void describe(kb::TypeBuilder<StockHolder>& t) {
    t.field("maxSurrikenContains", &StockHolder::maxSurrikenContains);
  }
};

// Stands in for a guard's controller: the ring reads only his declared death.
struct GuardStandIn : kb::Behaviour {
  bool isDied = false;
  static void describe(kb::TypeBuilder<GuardStandIn>& t) { t.field("isDied", &GuardStandIn::isDied); }
};

// Gives each test a fresh world with a frozen hero and one ring, and records the sounds the ring
// asks for.
class RingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These globals outlive a test, so without the reset the kills and level of the previous one
    // would leak in.
    GameConstants::resetToInitialValues();
    kb::TypeRegistry& reg = kb::TypeRegistry::instance();
    // The type registry is shared by the whole process while SetUp runs before every test, so the
    // types are added only the first time.
    if (!reg.find("RingTestStockHolder")) reg.add<StockHolder>("RingTestStockHolder");
    if (!reg.find("RingTestGuard")) reg.add<GuardStandIn>("RingTestGuard");
    registerLevelTypes(reg);
    hero = world.spawn("Ninja");
    hero->setTag("Player");
    body = &hero->addComponent<kb::RigidBody>();
    body->setKinematic(true);  // the hero freezes himself before the call
    stock = &hero->addComponent<StockHolder>();
    ringObj = world.spawn("FinalRing");
    ring = &ringObj->addComponent<Ring>();
  }
  // The ring finds its guards by the "Enemy" tag alone, so bare objects are enough for counting.
  void addGuards(int n) {
    for (int i = 0; i < n; ++i) world.spawn("Guard" + std::to_string(i))->setTag("Enemy");
  }
  // One visit by the hero, to the fixture's ring unless another is given. The callback notes the
  // game state at the moment of each sound, which lets a test check their order. Destroyed objects
  // are flushed at the end, so the checks see the world as it is after the visit.
  void enter(Ring* r = nullptr) {
    (r ? r : ring)->checkNextState(&hero->transform(), [this](int slot) {
      sounds.push_back(slot);
      stateAtSound.push_back(GameConstants::currentGameState);
    });
    world.flushDestroyed();
  }
  // A destroyed object is removed and freed: look for its address before touching it.
  bool alive(const kb::SceneObject* object) const {
    for (const auto& o : world.objects())
      if (o.get() == object) return !object->isDestroyed();
    return false;
  }
  bool ringAlive() const { return alive(ringObj); }

  kb::World world;
  kb::SceneObject* hero = nullptr;
  kb::RigidBody* body = nullptr;
  StockHolder* stock = nullptr;
  kb::SceneObject* ringObj = nullptr;
  Ring* ring = nullptr;
  std::vector<int> sounds;
  std::vector<GameState> stateAtSound;
};

TEST_F(RingTest, OutsideGamePlayNothingChanges) {
  for (GameState s : {GameState::LevelPaused, GameState::LevelObjective, GameState::LevelFailed}) {
    GameConstants::currentGameState = s;
    enter();
    EXPECT_EQ(GameConstants::currentGameState, s);
    EXPECT_TRUE(ringAlive());
    EXPECT_TRUE(sounds.empty());
    // Still -1, the value of a ring that has not counted its guards yet.
    EXPECT_EQ(ring->totalEnemies, -1);
  }
}

TEST_F(RingTest, LevelZeroCompletesWithTheSoundAfterTheState) {
  enter();
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelCompleted);
  EXPECT_EQ(sounds, std::vector<int>{15});
  EXPECT_EQ(stateAtSound, std::vector<GameState>{GameState::LevelCompleted});
  EXPECT_FALSE(ringAlive());
  EXPECT_TRUE(body->isKinematic());  // the HUD keeps him frozen
}

TEST_F(RingTest, LevelOneObjectiveKeepsTheRingThenFailsWithNoGuardLeft) {
  GameConstants::currentLevel = 1;
  addGuards(4);
  GameConstants::EnemyDiedByArrowCounter = 1;
  GameConstants::EnemyDiedCounter = 1;  // three guards left
  // Four guards less one dead leaves three, and one more arrow kill is needed, so the goal can
  // still be reached and the ring stays.
  enter();
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective);
  EXPECT_TRUE(ringAlive());
  EXPECT_EQ(ring->totalEnemies, 4);
  EXPECT_TRUE(sounds.empty());

  // The panel closed; every guard is dead now, but only one by an arrow.
  GameConstants::currentGameState = GameState::GamePlay;
  GameConstants::EnemyDiedCounter = 4;
  // Now 4 - 4 = 0 guards are left while one arrow kill is still missing, so the goal is out of
  // reach.
  enter();
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelFailed);
  EXPECT_FALSE(ringAlive());
  EXPECT_TRUE(sounds.empty());
}

// In a challenge every checkpoint asks for all the guards, whatever the story rule of the layout's
// level would say (level 0 completes at once; level 1 would complete at two arrow kills).
TEST_F(RingTest, InAChallengeTheCheckpointCompletesOnlyWithEveryGuardDead) {
  struct Case {
    int level;
    int guards, kills, arrowKills;
    GameState expected;
    const char* why;
  };
  const Case cases[] = {
      {0, 4, 0, 0, GameState::LevelObjective, "level 0's layout, nobody killed"},
      {0, 4, 3, 0, GameState::LevelObjective, "one guard left"},
      {1, 4, 2, 2, GameState::LevelObjective, "two arrow kills win level 1, not a challenge"},
      {0, 4, 4, 0, GameState::LevelCompleted, "all dead"},
      {0, 0, 0, 0, GameState::LevelCompleted, "a layout without guards"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case needs new guards and a new ring: a win destroys the ring, and one that stays keeps
    // the count of its first visit.
    for (kb::SceneObject* g : world.findAllWithTag("Enemy")) world.destroy(g);
    if (ringAlive()) world.destroy(ringObj);
    world.flushDestroyed();
    ringObj = world.spawn("GateRing");
    ring = &ringObj->addComponent<Ring>();
    // The reset has to come before the case's own values, which it would otherwise wipe out.
    GameConstants::resetToInitialValues();
    GameConstants::isDungeonModeActivated = true;
    GameConstants::currentLevel = c.level;
    addGuards(c.guards);
    GameConstants::EnemyDiedCounter = c.kills;
    GameConstants::EnemyDiedByArrowCounter = c.arrowKills;
    sounds.clear();
    enter();
    EXPECT_EQ(GameConstants::currentGameState, c.expected);
    const bool won = c.expected == GameState::LevelCompleted;
    EXPECT_EQ(ringAlive(), !won) << "the objective keeps the checkpoint for the next visit";
    EXPECT_EQ(sounds, won ? std::vector<int>{15} : std::vector<int>{});
    EXPECT_FALSE(GameConstants::currentGameState == GameState::LevelFailed) << "a challenge never fails here";
  }
}

// The count written in by the challenge's group (the wave's waiting guards included) is kept.
TEST_F(RingTest, InAChallengeTheGivenCountIncludesGuardsStillToCome) {
  GameConstants::isDungeonModeActivated = true;
  addGuards(2);
  // Set before the first visit, so the ring does not count for itself. Counting would find 2
  // tagged guards, and with 2 kills the challenge would be won at once; with 5 given, 5 - 2 = 3
  // are left.
  ring->totalEnemies = 5;  // three more wait in a wave
  GameConstants::EnemyDiedCounter = 2;
  enter();
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective);
  EXPECT_EQ(ring->totalEnemies, 5);
  GameConstants::currentGameState = GameState::GamePlay;
  GameConstants::EnemyDiedCounter = 5;
  enter();
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelCompleted);
}

TEST_F(RingTest, GuardsAreCountedOncePerCheckpoint) {
  GameConstants::currentLevel = 2;
  addGuards(5);
  enter();
  EXPECT_EQ(ring->totalEnemies, 5);
  EXPECT_EQ(ring->remainingGuards(), 5);
  // A wave appears: this checkpoint keeps its count; a fresh one counts them all.
  addGuards(3);
  GameConstants::currentGameState = GameState::GamePlay;
  enter();
  EXPECT_EQ(ring->totalEnemies, 5);
  auto* second = &world.spawn("SecondRing")->addComponent<Ring>();
  // No kill is recorded, so a new ring finds all 5 + 3 tagged guards remaining, though the first
  // still says 5.
  EXPECT_EQ(second->remainingGuards(), 8);
}

TEST_F(RingTest, WithoutGuardsTheCountIsTakenAgainAtTheNextEntry) {
  GameConstants::currentLevel = 1;
  GameConstants::EnemyDiedByArrowCounter = 0;
  // Nobody tagged "Enemy": 0 left, below the 2 needed: the level fails... unless counted later.
  EXPECT_EQ(ring->remainingGuards(), 0);
  // Asking for the remaining guards takes the count, and a count of 0 is not final: the next call
  // looks again and finds the two added since.
  EXPECT_EQ(ring->totalEnemies, 0);
  addGuards(2);
  EXPECT_EQ(ring->remainingGuards(), 2);
  enter();
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective);
}

TEST_F(RingTest, ChainedLevelSixGivesShurikensFreesTheHeroAndOpensTheNext) {
  GameConstants::currentLevel = 6;
  kb::SceneObject* next = world.spawn("NextRing");
  Ring* nextRing = &next->addComponent<Ring>();
  // The next ring starts inactive, as it is the first ring's visit that must open it.
  next->setActive(false);
  ring->nextRing = next;
  enter();
  EXPECT_EQ(sounds, std::vector<int>{15});
  EXPECT_FALSE(body->isKinematic());
  // The ring adds 50 to the 5 the hero started with.
  EXPECT_EQ(stock->maxSurrikenContains, 55);
  EXPECT_TRUE(next->activeSelf());
  EXPECT_FALSE(ringAlive());
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);

  // The second one judges the shuriken strikes.
  addGuards(10);
  // Exactly the eight shuriken hits level 6 asks for.
  GameConstants::EnemyDiedBySurrikenCounter = 8;
  // Frozen again by hand, as in SetUp, because the first ring set him free.
  body->setKinematic(true);
  enter(nextRing);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelCompleted);
  EXPECT_EQ(stock->maxSurrikenContains, 55);
  EXPECT_FALSE(alive(next));
}

TEST_F(RingTest, ChainedLevelEightKeepsTheHeroFrozen) {
  GameConstants::currentLevel = 8;
  kb::SceneObject* next = world.spawn("NextRing");
  next->setActive(false);
  ring->nextRing = next;
  enter();
  // Unlike on level 6, opening the next ring leaves his body kinematic here.
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(next->activeSelf());
  EXPECT_EQ(sounds, std::vector<int>{15});
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);
}

TEST_F(RingTest, TheGuardsItNamesHoldTheChainBackUntilTheyFallOrLeaveTheLevel) {
  GameConstants::currentLevel = 8;
  kb::SceneObject* next = world.spawn("NextRing");
  next->setActive(false);
  ring->nextRing = next;
  kb::SceneObject* king = world.spawn("King");
  kb::SceneObject* captain = world.spawn("Captain");
  for (kb::SceneObject* g : {king, captain}) {
    g->setTag("Enemy");
    g->addComponent<GuardStandIn>();
  }
  // Named guards are judged by their own isDied, not by the kill counters, which stay at 0
  // throughout this test.
  ring->guardsToKill = {king, captain};
  enter();
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective) << "both stand";
  EXPECT_FALSE(next->activeSelf());
  EXPECT_TRUE(ringAlive()) << "kept for the next visit";
  EXPECT_TRUE(sounds.empty());

  GameConstants::currentGameState = GameState::GamePlay;
  captain->getComponent<GuardStandIn>()->isDied = true;
  enter();
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective) << "the King stands";
  EXPECT_EQ(ring->guardsStanding(), 1);

  GameConstants::currentGameState = GameState::GamePlay;
  // The ring still names the King after he is removed, so it must count a missing object as fallen
  // and not read from it. With the captain dead, nobody is left standing.
  world.destroy(king);  // gone from the level altogether: fallen as far as the ring knows
  world.flushDestroyed();
  EXPECT_EQ(ring->guardsStanding(), 0);
  enter();
  EXPECT_TRUE(next->activeSelf()) << "the level's own rule again: open the next";
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(sounds, std::vector<int>{15});
}

TEST_F(RingTest, ANamedGuardThatIsNoGuardIsADataErrorNamingTheEntry) {
  kb::SceneObject* crate = world.spawn("Crate");
  // createObject leaves the object inactive until activate is called, so the list can be filled
  // before the ring checks it. With spawn, the check would come too early.
  kb::SceneObject* o = world.createObject("ExitRing");
  Ring& r = o->addComponent<Ring>();
  r.guardsToKill = {nullptr};
  try {
    world.activate(*o);
    FAIL() << "no error";
  } catch (const kb::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("Ring on \"ExitRing\": guardsToKill[0]: no object"), std::string::npos)
        << e.what();
  }
  kb::SceneObject* o2 = world.createObject("ExitRing2");
  // The crate exists, but it has neither the tag nor a declared isDied, so this entry fails for
  // another reason than the null one above.
  o2->addComponent<Ring>().guardsToKill = {crate};
  try {
    world.activate(*o2);
    FAIL() << "no error";
  } catch (const kb::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("guardsToKill[0]: \"Crate\" is not a guard"), std::string::npos) << e.what();
  }
}

TEST_F(RingTest, LevelCompleteSequenceEndsTheLevelFifteenSecondsLaterWhateverTheState) {
  // The sequence works on the ring's children, so they are made in a fixed order: the banner with
  // its clip player first, the gate second, the fireworks, switched off, third.
  kb::SceneObject* c0 = world.spawn("Banner", ringObj);
  auto* clips = &c0->addComponent<kb::ClipPlayer>();
  world.spawn("Gate", ringObj);
  kb::SceneObject* c2 = world.createObject("Fireworks", ringObj);
  c2->setActive(false);
  world.activate(*c2);

  ring->setLevelCompleteState();
  // Steps the world at 60 frames a second. Adding 0.5 before the cast rounds to the nearest frame,
  // so 0.2 s is 12 frames even if the product falls just below.
  auto runFor = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) world.frame(1.0f / 60.0f);
  };
  // The times add up: 1.9 s is just before the switch at about two seconds and 2.1 s just after
  // it; 14.9 s and 15.1 s do the same around the end.
  runFor(1.9f);
  EXPECT_TRUE(clips->enabled());
  EXPECT_FALSE(c2->activeSelf());
  runFor(0.2f);
  EXPECT_FALSE(clips->enabled());
  EXPECT_TRUE(c2->activeSelf());
  // The pause does not stop the sequence: its time runs on, and at the end it replaces the paused
  // state with LevelCompleted.
  GameConstants::currentGameState = GameState::LevelPaused;
  runFor(12.8f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelPaused);
  runFor(0.2f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelCompleted);
}

}  // namespace
