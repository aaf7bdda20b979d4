/*
 * Exercises one guard's whole life without a navigation mesh: setup by armament and pose, noticing
 * the hero, striking, taking and parrying hits, and dying. The fixture puts the hero far away, so
 * nothing happens until a test moves him close or calls GotHit directly. Guards are built by
 * guard(), set themselves up on their first frame, and then advance only as the tests step the
 * world. Time is counted in frames of 1/60 s, and delays are checked from both sides. Hero, guards
 * and the global GameConstants share state, so the order of moves, frames and hits matters in each
 * test.
 */
#include "npc/enemy_ai.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/minimap/minimap_marker.h"
#include "engine/ui/minimap/objective_indicator.h"
#include "guard_world.h"
#include "npc/guard_rules.h"
#include "state/game_constants.h"

namespace {

class EnemyAITest : public npc_test::GuardWorld {
 protected:
  void SetUp() override {
    GuardWorld::SetUp();
    // Every test that wants a guard to notice the hero must move him itself.
    hero = &spawnHero(world, {0, 0, 50});  // far away
    heroObj = &hero->object();

    auto bar = std::make_unique<kb::Template>();
    kb::SceneObject* root = bar->createObject("HealthBar");
    bar->createObject("Fill", root);
    // The fixture owns both templates; guards get raw pointers to them through get().
    barTemplate = std::move(bar);
    auto blood = std::make_unique<kb::Template>();
    blood->createObject("Blood")->setTag("Blood");
    bloodTemplate = std::move(blood);
  }
  void TearDown() override { world.setTimeScale(1.0f); }

  // The object is activated last, when its components and fields are in place. Setup that depends
  // on the pose waits for the first frame, so a test may still change fields such as isSitting,
  // isTalking or healthBar between this call and frames(1).
  EnemyAI* guard(const std::string& name, glm::vec3 at, bool armed = false) {
    kb::SceneObject* g = world.createObject(name);
    g->setTag("Enemy");
    g->transform().setPosition(at);
    auto& body = g->addComponent<kb::RigidBody>();
    // This world has no floor, so a body under gravity would have nothing to land on.
    body.setUseGravity(false);
    g->addComponent<kb::BoxCollider>();
    addClips(g->addComponent<kb::ClipPlayer>());
    kb::SceneObject* fist = world.createObject(name + "Fist", g);
    fist->setTag("Weapon");
    auto& fistBox = fist->addComponent<kb::BoxCollider>();
    auto& ai = g->addComponent<EnemyAI>();
    ai.hasWeapon = armed;
    ai.healthBar = barTemplate.get();
    ai.bloodParticle = bloodTemplate.get();
    ai.weaponColliders = {&fistBox};
    world.activate(*g);
    return &ai;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
  }
  // Turns game seconds into frames at the current time scale, which is read once at the call. At
  // scale 1, 1.3 s is 78 frames; at scale 0.1, half a second is 300. Adding 0.5 rounds to the
  // nearest frame instead of cutting one off.
  void runGameSeconds(float s) { frames(static_cast<int>(s * 60.0f / world.timeScale() + 0.5f)); }

  kb::World world;
  std::unique_ptr<kb::Template> barTemplate, bloodTemplate;
  kb::SceneObject* heroObj = nullptr;
  npc_test::StandInHero* hero = nullptr;
};

TEST_F(EnemyAITest, SetUpByArmamentAndPose) {
  EnemyAI* armed = guard("Armed", {0, 0, 0}, true);
  EnemyAI* unarmed = guard("Unarmed", {5, 0, 0});
  unarmed->isSitting = true;
  EnemyAI* talker = guard("Talker", {-5, 0, 0});
  talker->isTalking = true;
  talker->isSitting = true;  // talking wins
  frames(1);
  // Armament decides the striking distance: 2.5 with a weapon, 1.5 without.
  EXPECT_FLOAT_EQ(armed->calculatingDistance, 2.5f);
  EXPECT_FLOAT_EQ(unarmed->calculatingDistance, 1.5f);
  EXPECT_EQ(armed->totalHealth, 100);
  EXPECT_TRUE(armed->reg->isKinematic());  // posed guards stand
  // Either sitting clip is accepted, because the guard may pick one or the other.
  EXPECT_TRUE(unarmed->ani->isPlaying("sitting01") || unarmed->ani->isPlaying("sitting02"));
  EXPECT_TRUE(talker->ani->isPlaying("talking"));
  EXPECT_TRUE(armed->ani->isPlaying("idle"));
  for (EnemyAI* g : {armed, unarmed, talker}) {
    EXPECT_GE(g->strikePace(), 1.0f);
    EXPECT_LE(g->strikePace(), 1.5f);
    EXPECT_FALSE(g->weaponColliders[0]->enabled());
    EXPECT_EQ(g->mPlayerController, hero);
  }
}

TEST_F(EnemyAITest, AKillCountsOnceAndADeadGuardIgnoresHits) {
  EnemyAI* g = guard("Guard", {0, 0, 0});
  // One frame first, so that the guard has its health and references before the hit lands.
  frames(1);
  g->GotHit(1000, false, true);
  EXPECT_TRUE(g->isDied);
  EXPECT_EQ(GameConstants::EnemyDiedCounter, 1);
  EXPECT_FALSE(g->getComponent<kb::BoxCollider>()->enabled());
  const int health = g->currentHealth;
  // Hits on the dead body come in both forms, parryable and not; neither may move the kill counter
  // or the health.
  g->GotHit(1000, false, true);
  g->GotHit(50, true, false);
  EXPECT_EQ(GameConstants::EnemyDiedCounter, 1);
  EXPECT_EQ(g->currentHealth, health);
  // The body stays, still a guard; 1.2 s later it stops taking part in physics.
  runGameSeconds(1.3f);
  EXPECT_TRUE(g->reg->isKinematic());
  EXPECT_FALSE(g->reg->useGravity());
  EXPECT_TRUE(g->object().compareTag("Enemy"));
  bool dying = false;
  for (int i = 1; i <= 5; ++i) dying = dying || g->ani->isPlaying("death0" + std::to_string(i));
  EXPECT_TRUE(dying);
}

TEST_F(EnemyAITest, DeathTakesTheMarkerOffTheMapAndFadesTheIndicatorAfterTheBodyIsStill) {
  EnemyAI* g = guard("Guard", {0, 0, 0});
  kb::SceneObject* dot = world.spawn("MapMarker", &g->object());
  auto& marker = dot->addComponent<kb::MinimapMarker>();
  kb::SceneObject* mark = world.spawn("Objective");
  auto& indicator = mark->addComponent<kb::ObjectiveIndicator>();
  // The marker hangs under the guard, while the objective is a separate object that points at him
  // through target.
  indicator.target = &g->transform();
  g->minimapMarker = dot;
  g->objectiveIndicator = mark;
  frames(1);
  EXPECT_TRUE(marker.isOnMap());
  g->GotHit(1000, false, true);
  EXPECT_FALSE(marker.isOnMap());
  // The checks at 1.1 s and 1.3 s stand on either side of the 1.2 s delay after death. The marker
  // has gone at once, the indicator begins to fade only with the delay, and a second later its
  // object is off.
  runGameSeconds(1.1f);
  EXPECT_FALSE(indicator.isFading());
  EXPECT_TRUE(mark->activeSelf());
  runGameSeconds(0.2f);
  EXPECT_TRUE(indicator.isFading());
  runGameSeconds(1.0f);
  EXPECT_FALSE(mark->activeSelf());
}

TEST_F(EnemyAITest, PlainMarkerAndIndicatorObjectsAreSwitchedOffAtDeath) {
  EnemyAI* g = guard("Guard", {0, 0, 0});
  // These two objects carry no marker or indicator component, so there is nothing to take off the
  // map or fade, and the guard has to switch off the objects themselves.
  g->minimapMarker = world.spawn("MapMarker", &g->object());
  g->objectiveIndicator = world.spawn("Objective");
  frames(1);
  g->GotHit(1000, false, true);
  EXPECT_FALSE(g->minimapMarker->activeSelf());
  runGameSeconds(1.3f);
  EXPECT_FALSE(g->objectiveIndicator->activeSelf());
}

TEST_F(EnemyAITest, AParriedHitCostsNothingButTheGuardChasesForEver) {
  // Find a seed whose next draw parries, and one whose next draw does not.
  auto seedFor = [](bool parry) {
    // Tries seeds from 1 upwards until the first draw gives the wanted answer. The probe must draw
    // from the same range as GotHit, and the parry roll must be the first draw GotHit makes, or
    // the seed found here says nothing about the hit.
    for (std::uint64_t s = 1;; ++s) {
      kb::Random probe(s);
      if (guard_rules::isParried(probe.range(0, 10000), true) == parry) return s;
    }
  };
  EnemyAI* g = guard("Guard", {0, 0, 0});
  frames(1);
  // Seeded directly before the hit, since a draw in between would shift the sequence.
  world.random().setSeed(seedFor(true));
  g->GotHit(20, true, false);
  EXPECT_EQ(g->currentHealth, 100);
  EXPECT_TRUE(g->isAlwaysTracking);
  EXPECT_TRUE(g->ani->isPlaying("defend"));
  EXPECT_FALSE(g->isHealthBarAttached);

  // The same draw never parries a weapon that cannot be parried.
  world.random().setSeed(seedFor(true));
  // The second argument says whether the hit can be parried. With false, the seed that parried
  // before lets the full 20 through, taking 100 to 80.
  g->GotHit(20, false, false);
  EXPECT_EQ(g->currentHealth, 80);

  world.random().setSeed(seedFor(false));
  g->GotHit(20, true, false);
  EXPECT_EQ(g->currentHealth, 60);
}

TEST_F(EnemyAITest, HealthBarAppearsOnTheFirstHitShrinksAndHidesAtDeath) {
  // Placed off the origin, so that a bar or blood left at the origin would fail the position
  // checks.
  EnemyAI* g = guard("Guard", {3, 0, 4});
  frames(1);
  g->GotHit(20, false, false);
  ASSERT_TRUE(g->isHealthBarAttached);
  kb::SceneObject* fill = g->healthBarFill();
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->name(), "Fill");
  kb::Transform* bar = fill->transform().parent();
  EXPECT_EQ(bar->parent(), &g->transform());
  EXPECT_EQ(bar->position(), glm::vec3(3, 0, 4));
  // Only the z scale follows health: 80 of 100 gives 0.8, and the next hit of 30 leaves 50, giving
  // 0.5. The x scale is a fixed 2.
  EXPECT_NEAR(fill->transform().localScale().z, 0.8f, 1e-6f);
  EXPECT_FLOAT_EQ(fill->transform().localScale().x, 2.0f);
  g->GotHit(30, false, false);
  EXPECT_NEAR(fill->transform().localScale().z, 0.5f, 1e-6f);
  // One bar only, and blood at every damaging hit, 1.25 above the guard.
  EXPECT_EQ(bar->object().transform().childCount(), 1);
  auto blood = world.findAllWithTag("Blood");
  ASSERT_EQ(blood.size(), 2u);
  EXPECT_EQ(blood[0]->transform().position(), glm::vec3(3, 1.25f, 4));
  // Takes the last 50 points, so health of exactly zero already counts as death.
  g->GotHit(50, false, false);
  EXPECT_TRUE(g->isDied);
  EXPECT_FALSE(bar->object().activeSelf());
}

TEST_F(EnemyAITest, WithoutABarTemplateHitsAndDeathStillWork) {
  EnemyAI* g = guard("Guard", {0, 0, 0});
  // Cleared before the first frame, so the guard never has a bar. The hits then leave 40 and take
  // him below zero.
  g->healthBar = nullptr;
  frames(1);
  g->GotHit(60, false, false);
  EXPECT_FALSE(g->isHealthBarAttached);
  g->GotHit(60, false, false);
  EXPECT_TRUE(g->isDied);
  EXPECT_EQ(GameConstants::EnemyDiedCounter, 1);
}

TEST_F(EnemyAITest, TheFirstGuardToNoticeKeepsTheLockAndAnyDeathClearsIt) {
  EnemyAI* first = guard("First", {0, 0, 0});
  EnemyAI* second = guard("Second", {20, 0, 0});
  frames(1);
  heroObj->transform().setPosition({0, 0, 2});
  frames(1);
  EXPECT_TRUE(first->isStartTracking);
  EXPECT_EQ(hero->ememyForTarget, &first->transform());
  // The hero is now 2 from the second guard and 20 from the first. The second starts tracking too,
  // but the hero's target stays with the guard that took it first.
  heroObj->transform().setPosition({20, 0, 2});
  frames(1);
  EXPECT_TRUE(second->isStartTracking);
  EXPECT_EQ(hero->ememyForTarget, &first->transform());
  // The lock points at the first guard, yet the second one's death clears it.
  second->GotHit(1000, false, true);
  EXPECT_EQ(hero->ememyForTarget, nullptr);
}

TEST_F(EnemyAITest, NoticingNeedsTheHeroWithinRangeAndGamePlay) {
  EnemyAI* g = guard("Guard", {0, 0, 0});
  g->rangeDistance = 5.0f;
  frames(1);
  heroObj->transform().setPosition({0, 0, 5.01f});
  frames(2);
  EXPECT_FALSE(g->isStartTracking);
  GameConstants::currentGameState = GameState::LevelPaused;
  // Inside the range of 5, but the game is paused; only the return to GamePlay below lets the same
  // position count.
  heroObj->transform().setPosition({0, 0, 4.9f});
  frames(2);
  EXPECT_FALSE(g->isStartTracking);
  GameConstants::currentGameState = GameState::GamePlay;
  frames(1);
  EXPECT_TRUE(g->isStartTracking);
  EXPECT_FALSE(g->isAlwaysTracking);
  EXPECT_FLOAT_EQ(g->patrolSpeed, 3.0f);  // it started running
}

TEST_F(EnemyAITest, AGuardThatEndsTheLevelFailsItHalfAGameSecondAfterNoticeInSlowMotion) {
  EnemyAI* watcher = guard("Watcher", {0, 0, 0});
  watcher->isLevelFailWhenCaught = true;
  // Stands 30 away from the watcher, so his alarm below comes from the watcher's notice and not
  // from seeing the hero himself.
  EnemyAI* other = guard("Other", {30, 0, 0});
  frames(1);
  heroObj->transform().setPosition({0, 0, 2});
  frames(1);
  EXPECT_FLOAT_EQ(world.timeScale(), 0.1f);
  EXPECT_TRUE(other->isAlwaysTracking);
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);
  // Game time, not frames: at scale 0.1 a frame advances it by 1/600 s, so half a second takes
  // about 300 frames. The loop's limit of 2 s keeps a failure that never comes from hanging the
  // test.
  const double noticed = world.time();
  while (GameConstants::currentGameState == GameState::GamePlay && world.time() - noticed < 2.0) frames(1);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelFailed);
  EXPECT_NEAR(world.time() - noticed, 0.5, 0.02);
  EXPECT_FLOAT_EQ(world.timeScale(), 1.0f);
}

TEST_F(EnemyAITest, AtStrikingDistanceTheGuardStrikesEveryTwoTAndItsCollidersLiveAfterwards) {
  EnemyAI* g = guard("Guard", {0, 0, 0}, true);
  frames(1);
  // A distance of 2 is inside the armed guard's 2.5, so he has no ground to cover.
  heroObj->transform().setPosition({0, 0, 2});
  frames(2);
  ASSERT_TRUE(g->isStartTracking);
  // No navigation agent here: the guard counts as arrived at once.
  EXPECT_TRUE(g->isReached);
  const float T = g->strikePace();
  int strikes = 0;
  bool wasLive = false;
  // Five T holds two full cycles of two T and stops short of the third at six T. With T = 1 that
  // is 300 frames and two strikes.
  const int total = static_cast<int>(5.0f * T * 60.0f);
  for (int i = 0; i < total; ++i) {
    frames(1);
    const bool live = g->weaponColliders[0]->enabled();
    // Counts the change from off to on, so a collider that stays live for many frames is one
    // strike.
    if (live && !wasLive) ++strikes;
    wasLive = live;
  }
  EXPECT_EQ(strikes, 2);
  bool striking = false;
  for (const char* c : {"sword01", "sword02", "kicking01", "kicking02"}) striking = striking || g->ani->isPlaying(c);
  EXPECT_TRUE(striking);
  // No strike starts outside GamePlay; the hero's death sends the guard back to patrol.
  GameConstants::currentGameState = GameState::LevelObjective;
  // Longer than one cycle of two T, so a strike would have come due in this time had play been
  // running.
  frames(static_cast<int>(2.5f * T * 60.0f));
  EXPECT_FALSE(g->weaponColliders[0]->enabled());
  GameConstants::currentGameState = GameState::GamePlay;
  hero->isDied = true;
  // At its next check the strike routine sends the guard back to patrol (the hero still stands in
  // range, so the next frame may notice him again: look for the frame of the turn).
  bool backToPatrol = false;
  // Three T covers at least one check of the strike routine, whatever point of its cycle it is in.
  for (int i = 0; i < static_cast<int>(3.0f * T * 60.0f) && !backToPatrol; ++i) {
    frames(1);
    backToPatrol = !g->isStartTracking && g->isPatrolling;
  }
  EXPECT_TRUE(backToPatrol);
}

}  // namespace
