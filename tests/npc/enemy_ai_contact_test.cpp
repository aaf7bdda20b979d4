// Guards in a simulated world: their strike colliders hurt the hero through the weapon-hit rule,
// and missiles that touch them are taken in and strike them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_player.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "hero/hero_hit_receiver.h"
#include "hero/player_weapon.h"
#include "npc/enemy_ai.h"
#include "npc/npc.h"
#include "state/game_constants.h"

namespace {

// A minimal hero that records the amount of each hit and loses no health, so a test can check
// every strike by itself.
struct ContactHero : kb::Behaviour, HeroHitReceiver {
  bool isDied = false;
  kb::Transform* ememyForTarget = nullptr;
  std::vector<int> hits;
  void GotHit(int amount) override { hits.push_back(amount); }
  static void describe(kb::TypeBuilder<ContactHero>& t) {
    t.field("isDied", &ContactHero::isDied).field("ememyForTarget", &ContactHero::ememyForTarget);
  }
};

// Builds a small world by hand, with physics but no navigation mesh, so that contacts between
// colliders are the only way a strike or missile can take effect. The hero and the guard are
// placed by each test.
class EnemyAIContactTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConstants::resetToInitialValues();
    kb::TypeRegistry& reg = kb::TypeRegistry::instance();
    // The registry is shared by all tests in the process, so types are added only when an earlier
    // test has not done so.
    if (!reg.find("EnemyAI")) registerNpcTypes(reg);
    if (!reg.find("NpcContactTestHero")) reg.add<ContactHero>("NpcContactTestHero");
    for (const char* name : {"idle", "walking", "run", "defend", "punch01", "punch02", "kicking01", "kicking02",
                             "gothit01", "gothit02", "death01", "death02", "death03", "death04", "death05"}) {
      auto clip = std::make_unique<kb::AnimationClip>();
      clip->clipName = name;
      clip->frameCount = 31;
      clip->loop = true;
      clips.push_back(std::move(clip));
    }
    kb::SceneObject* floor = w.spawn("Floor");
    // The floor is one unit thick and centred at -0.5, which puts its top at y = 0.
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<kb::BoxCollider>().setSize({20, 1, 20});
  }
  void TearDown() override { w.unloadScene(); }

  ContactHero* hero(glm::vec3 at) {
    kb::SceneObject* h = w.createObject("Ninja");
    h->setTag("Player");
    h->transform().setPosition(at);
    auto& body = h->addComponent<kb::RigidBody>();
    body.setFreezeRotation(true);
    auto& capsule = h->addComponent<kb::CapsuleCollider>();
    capsule.setRadius(0.35f);
    capsule.setHeight(1.8f);
    // Half the height of 1.8, so the capsule's lower end sits at the object's origin.
    capsule.setCenter({0, 0.9f, 0});
    auto& c = h->addComponent<ContactHero>();
    // The object is activated last, when all its components are in place.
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
    auto& player = g->addComponent<kb::ClipPlayer>();
    for (auto& c : clips) player.addClip(c.get());
    kb::SceneObject* fist = w.createObject("StrikeHand", g);
    fist->setTag("Weapon");
    auto& fistBox = fist->addComponent<kb::BoxCollider>();
    fistBox.setSize({0.5f, 0.5f, 1.2f});
    // The box reaches from z = 0.35 to 1.55 in front of the guard. A hero at z = 1.5 with a radius
    // of 0.35 begins at 1.15, so he stands inside its reach.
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
    // Adding 0.5 rounds to the nearest frame, so a float product just under a whole number does
    // not lose one: 0.5 s gives 30 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) w.frame(1.0f / 60.0f);
  }

  // The order of these members matters, since they are destroyed in reverse. The guards' clip
  // players hold plain pointers to the clips, so the clips must outlive the world, and the physics
  // world, built on w, must go before it.
  std::vector<std::unique_ptr<kb::AnimationClip>> clips;
  kb::World w;
  kb::PhysicsWorld physics{w};
};

TEST_F(EnemyAIContactTest, StrikesLandOnTheHeroAtHalfTheWeaponsPower) {
  ContactHero* h = hero({0, 0.02f, 1.5f});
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
  ContactHero* h = hero({0, 0.02f, 1.5f});
  EnemyAI* g = guard({0, 0, 0});
  // Paused before the first frame, so the guard never starts a strike although the hero stands
  // within reach.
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

}  // namespace
