// Guards in a simulated world: their strike colliders hurt the hero through the weapon-hit rule,
// and missiles that touch them are taken in and strike them.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "guard_world.h"
#include "hero/player_weapon.h"
#include "npc/enemy_ai.h"
#include "state/game_constants.h"

namespace {

using npc_test::StandInHero;

class EnemyAIContactTest : public npc_test::GuardWorld {
 protected:
  void SetUp() override {
    GuardWorld::SetUp();
    kb::SceneObject* floor = w.spawn("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<kb::BoxCollider>().setSize({20, 1, 20});
  }
  void TearDown() override { w.unloadScene(); }

  StandInHero* hero(glm::vec3 at) {
    kb::SceneObject* h = w.createObject("Ninja");
    h->setTag("Player");
    h->transform().setPosition(at);
    auto& body = h->addComponent<kb::RigidBody>();
    body.setFreezeRotation(true);
    auto& capsule = h->addComponent<kb::CapsuleCollider>();
    capsule.setRadius(0.35f);
    capsule.setHeight(1.8f);
    capsule.setCenter({0, 0.9f, 0});
    auto& c = h->addComponent<StandInHero>();
    w.activate(*h);
    return &c;
  }
  EnemyAI* guard(glm::vec3 at) {
    kb::SceneObject* g = w.createObject("Guard");
    g->setTag("Enemy");
    g->transform().setPosition(at);
    auto& body = g->addComponent<kb::RigidBody>();
    body.setFreezeRotation(true);
    auto& box = g->addComponent<kb::BoxCollider>();
    box.setSize({0.6f, 1.8f, 0.5f});
    box.setCenter({0, 0.9f, 0});
    addClips(g->addComponent<kb::ClipPlayer>());
    kb::SceneObject* fist = w.createObject("StrikeHand", g);
    fist->setTag("Weapon");
    auto& fistBox = fist->addComponent<kb::BoxCollider>();
    fistBox.setSize({0.5f, 0.5f, 1.2f});
    fistBox.setCenter({0, 1.25f, 0.95f});
    fist->addComponent<PlayerWeapon>().currentWeapon = PlayerWeapon::Weapon::Right_Hand;
    auto& ai = g->addComponent<EnemyAI>();
    ai.weaponColliders = {&fistBox};
    w.activate(*g);
    return &ai;
  }
  // Whether `o` is still in the world and not marked for removal; compares addresses first, since a
  // removed object is freed.
  bool alive(const kb::SceneObject* o) const {
    for (const auto& p : w.objects())
      if (p.get() == o) return !o->isDestroyed();
    return false;
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) w.frame(1.0f / 60.0f);
  }

  kb::World w;
  kb::PhysicsWorld physics{w};
};

TEST_F(EnemyAIContactTest, StrikesLandOnTheHeroAtHalfTheWeaponsPower) {
  StandInHero* h = hero({0, 0.02f, 1.5f});
  EnemyAI* g = guard({0, 0, 0});
  run(0.1f);
  ASSERT_TRUE(g->isStartTracking);
  ASSERT_TRUE(g->isReached);
  // Two strikes come within 5T: each punch or kick costs the hero 10 or 15.
  run(5.0f * g->strikePace());
  ASSERT_GE(h->hits.size(), 1u);
  for (int amount : h->hits) EXPECT_TRUE(amount == 10 || amount == 15) << amount;
  EXPECT_TRUE(g->isAlwaysTracking);
}

TEST_F(EnemyAIContactTest, NoStrikeLandsWhileTheGuardIsNotStriking) {
  StandInHero* h = hero({0, 0.02f, 1.5f});
  EnemyAI* g = guard({0, 0, 0});
  GameConstants::currentGameState = GameState::LevelPaused;
  run(0.1f);
  g->WeaponActivated(true);  // live colliders, but no strike clip playing
  run(1.0f);
  EXPECT_TRUE(h->hits.empty());
}

TEST_F(EnemyAIContactTest, AnArrowThatTouchesAGuardIsTakenInAndKillsIt) {
  hero({0, 0.02f, -8.0f});
  EnemyAI* g = guard({0, 0, 0});
  run(0.1f);
  kb::SceneObject* arrow = w.createObject("Arrow");
  arrow->setTag("Weapon");
  // The arrow starts between the hero and the guard. It has about 2.65 units to go before its
  // sphere meets the guard's box, some 0.13 s at speed 20, so half a second is ample. Without
  // gravity it stays at 1.2, well within the box's height of 1.8.
  arrow->transform().setPosition({0, 1.2f, -3.0f});
  auto& body = arrow->addComponent<kb::RigidBody>();
  body.setUseGravity(false);
  arrow->addComponent<kb::SphereCollider>().setRadius(0.1f);
  arrow->addComponent<PlayerWeapon>().currentWeapon = PlayerWeapon::Weapon::Arrow;
  w.activate(*arrow);
  body.setVelocity({0, 0, 20});
  run(0.5f);
  EXPECT_FALSE(alive(arrow));
  EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter, 1);
  // A guard killed by an arrow is counted twice, once by weapon and once in the total.
  EXPECT_EQ(GameConstants::EnemyDiedCounter, 1);
  EXPECT_TRUE(g->isDied);
}

TEST_F(EnemyAIContactTest, AShieldedGuardTakesInMissilesButIsNeitherHurtNorCounted) {
  hero({0, 0.02f, -8.0f});
  EnemyAI* g = guard({0, 0, 0});
  // The flag reads as if missiles could hurt the guard, but setting it makes it immune to both
  // kinds.
  g->isArrowAndSurrikenAccepted = true;
  run(0.1f);
  // One missile at a time: the first is gone before the second is made, so each contact is judged
  // separately.
  for (auto kind : {PlayerWeapon::Weapon::Arrow, PlayerWeapon::Weapon::Surriken}) {
    kb::SceneObject* missile = w.createObject("Missile");
    missile->setTag("Weapon");
    missile->transform().setPosition({0, 1.2f, -3.0f});
    auto& body = missile->addComponent<kb::RigidBody>();
    body.setUseGravity(false);
    missile->addComponent<kb::SphereCollider>().setRadius(0.1f);
    missile->addComponent<PlayerWeapon>().currentWeapon = kind;
    w.activate(*missile);
    body.setVelocity({0, 0, 20});
    run(0.5f);
    EXPECT_FALSE(alive(missile)) << "the guard takes it in all the same";
  }
  EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter, 0);
  EXPECT_EQ(GameConstants::EnemyDiedBySurrikenCounter, 0);
  EXPECT_EQ(g->currentHealth, 100);
  EXPECT_FALSE(g->isDied);
  // Even a harmless missile gives the hero away, and the guard tracks him from then on.
  EXPECT_TRUE(g->isAlwaysTracking);
}

// Walks the hero into a guard at a given speed, as a player holding the stick towards him does.
struct Shove : kb::Behaviour {
  kb::Transform* into = nullptr;
  float speed = 6.0f;
  void fixedUpdate() override {
    glm::vec3 d = into->position() - transform().position();
    d.y = 0.0f;
    if (auto* body = getComponent<kb::RigidBody>(); body && glm::length(d) > 1e-3f)
      body->setVelocity(glm::normalize(d) * speed + glm::vec3(0, body->velocity().y, 0));
  }
};

TEST_F(EnemyAIContactTest, AGuardPressedAgainstTheHeroHurtsHimOncePerStrike) {
  // The hero keeps pushing into the guard faster than the guard steps back, so their bodies touch
  // (a strike shoves him off for a moment, and he presses in again): a strike collider switched on
  // inside him begins no touch, and only the stays tell that it meets him.
  StandInHero* h = hero({0, 0.02f, 0.62f});
  EnemyAI* g = guard({0, 0, 0});
  h->object().addComponent<Shove>().into = &g->transform();
  run(0.1f);
  ASSERT_TRUE(g->isReached);
  const float T = g->strikePace();
  run(6.5f * T);  // strikes at 2T, 4T and 6T
  EXPECT_EQ(h->hits.size(), 3u) << "one landing per strike, none lost to the touch that never began";
}

TEST_F(EnemyAIContactTest, AStandingGuardStepsBackFromAHeroWhoCameTooClose) {
  StandInHero* h = hero({0, 0.02f, 0.62f});
  EnemyAI* g = guard({0, 0, 0});
  run(1.0f);
  const float gap = glm::distance(h->object().transform().position(), g->transform().position());
  EXPECT_GE(gap, EnemyAI::kPersonalDistance - 0.05f);
  EXPECT_LT(gap, g->calculatingDistance) << "near enough to strike";
}

struct LockCase {
  const char* name;
  glm::vec3 second;      // where the second guard stands (the hero at the origin, both facing him)
  bool secondTracks;     // set always-tracking (as a hit or a wave does)
  bool secondTakesLock;  // whether the lock passes to him when the first dies
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockPassing : public EnemyAIContactTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockPassing, WhenTheLockedGuardDiesTheNearestTrackingGuardTakesTheLock) {
  const LockCase& c = GetParam();
  StandInHero* h = hero({0, 0.02f, 0});
  EnemyAI* first = guard({0, 0, 1.4f});
  EnemyAI* second = guard(c.second);
  second->isAlwaysTracking = c.secondTracks;
  run(0.1f);
  ASSERT_EQ(h->ememyForTarget, &first->transform()) << "the first to notice him locks on";
  first->GotHit(1000, false, false);
  ASSERT_TRUE(first->isDied);
  EXPECT_EQ(h->ememyForTarget, c.secondTakesLock ? &second->transform() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Guards, LockPassing,
                         ::testing::Values(LockCase{"NoticedHimToo", {2.0f, 0, 1.0f}, false, true},
                                           LockCase{"HasNotNoticedHim", {8.0f, 0, 0}, false, false},
                                           LockCase{"ChasesFromAfar", {8.0f, 0, 0}, true, false},
                                           LockCase{"ChasesFromNear", {3.5f, 0, 0}, true, true}),
                         [](const ::testing::TestParamInfo<LockCase>& i) { return std::string(i.param.name); });

TEST_F(EnemyAIContactTest, OfTwoTrackingGuardsTheNearerTakesTheLock) {
  StandInHero* h = hero({0, 0.02f, 0});
  EnemyAI* first = guard({0, 0, 1.4f});
  EnemyAI* far = guard({-2.5f, 0, 0});
  EnemyAI* near = guard({1.8f, 0, 0});
  run(0.1f);
  ASSERT_TRUE(far->isStartTracking && near->isStartTracking);
  first->GotHit(1000, false, false);
  EXPECT_EQ(h->ememyForTarget, &near->transform());
  near->GotHit(1000, false, false);
  EXPECT_EQ(h->ememyForTarget, &far->transform()) << "and on again at the next death";
}

TEST_F(EnemyAIContactTest, HealthFractionAndFightingFollowTheGuard) {
  hero({0, 0.02f, 0});
  EnemyAI* g = guard({0, 0, 1.4f});
  EnemyAI* idle = guard({9.0f, 0, 0});
  run(0.1f);
  EXPECT_TRUE(g->isFightingHero());
  EXPECT_FALSE(idle->isFightingHero()) << "has not noticed him";
  EXPECT_FLOAT_EQ(g->healthFraction(), 1.0f);
  g->GotHit(30, false, false);
  EXPECT_FLOAT_EQ(g->healthFraction(), 0.7f);
  EXPECT_EQ(g->hitsTaken(), 1);
  g->GotHit(100, false, false);
  EXPECT_FLOAT_EQ(g->healthFraction(), 0.0f);
  EXPECT_FALSE(g->isFightingHero()) << "dead";
}

}  // namespace
