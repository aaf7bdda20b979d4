#include "hero/player_weapon.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "hero/civilian_hit_receiver.h"
#include "hero/hero_hit_receiver.h"
#include "hero/hero_hud_link.h"
#include "hero/hit_receiver.h"
#include "state/game_constants.h"

namespace {

// Records power, parry flag and arrow flag in that order. It never loses health or dies, so a kill
// cannot be counted through it; shield is the answer it gives when asked whether it refuses
// missiles.
struct Guard : kb::Behaviour, HitReceiver {
  bool shield = false;
  std::vector<std::tuple<int, bool, bool>> hits;
  void GotHit(int h, bool d, bool a) override { hits.emplace_back(h, d, a); }
  bool refusesMissiles() const override { return shield; }
};
struct Hero : kb::Behaviour, HeroHitReceiver {
  std::vector<int> hits;
  void GotHit(int h) override { hits.push_back(h); }
};
// A death is just counted and does not set dead, so the same civilian can be killed twice within a
// test.
struct Civilian : kb::Behaviour, CivilianHitReceiver {
  int deaths = 0;
  bool dead = false;  // a test lays the body down itself
  void showDiedCivilion() override { ++deaths; }
  bool isDeadCivilion() const override { return dead; }
};
// Keeps the warnings in the order they come. The other overrides are empty and exist to make the
// class complete.
struct Hud : HeroHudLink {
  std::vector<std::string> warnings;
  void weaponSelected() override {}
  void HideControls() override {}
  void showWarnningForUser(const std::string& t) override { warnings.push_back(t); }
  void setClimbBtnVisible(bool) override {}
  void mapFollow(kb::Transform&) override {}
};

using W = PlayerWeapon::Weapon;

class WeaponHitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counters are static and outlive a test, so without this reset the strikes of an earlier
    // test would be added to the expected counts.
    GameConstants::resetToInitialValues();
    guardObj = world.spawn("Guard");
    guardObj->setTag("Enemy");
    guard = &guardObj->addComponent<Guard>();
    heroObj = world.spawn("Ninja");
    heroObj->setTag("Player");
    hero = &heroObj->addComponent<Hero>();
    civObj = world.spawn("Walker");
    // The tag decides whether a target takes a strike, so its exact spelling matters.
    civObj->setTag("Civillion");
    civ = &civObj->addComponent<Civilian>();
    auto* hudObj = world.spawn("HUD");
    hudObj->setTag("HUD");
    hud = &hudObj->addComponent<Hud>();
    weapon = &world.spawn("Weapon")->addComponent<PlayerWeapon>();
  }
  void strike(W kind, kb::SceneObject* target) {
    weapon->currentWeapon = kind;
    weapon->WeaponAttack(&target->transform());
  }
  kb::World world;
  kb::SceneObject *guardObj, *heroObj, *civObj;
  Guard* guard;
  Hero* hero;
  Civilian* civ;
  Hud* hud;
  PlayerWeapon* weapon;
};

// The parry flag is false for the two missiles and true for the rest, while the arrow flag is true
// for the arrow alone. The hero gets half the guard's number: an arrow of 1000 costs him 500, a
// kick of 30 costs 15.
TEST_F(WeaponHitTest, PowerParryAndArrowFlagByKindOnAGuardAndHalfPowerOnTheHero) {
  struct Case {
    W kind;
    int power;
    bool parry;
    bool arrow;
    int heroLoss;
  };
  const Case cases[] = {
      {W::Left_Hand, 20, true, false, 10}, {W::Right_Hand, 20, true, false, 10}, {W::Left_Leg, 30, true, false, 15},
      {W::Right_Leg, 30, true, false, 15}, {W::Arrow, 1000, false, true, 500},   {W::Surriken, 50, false, false, 25},
      {W::Sword, 50, true, false, 25},     {W::Sheild, 10, true, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // The targets are shared by the cases, so old hits are cleared to let the size check prove
    // that this strike landed exactly once.
    guard->hits.clear();
    hero->hits.clear();
    strike(c.kind, guardObj);
    ASSERT_EQ(guard->hits.size(), 1u);
    EXPECT_EQ(guard->hits[0], std::make_tuple(c.power, c.parry, c.arrow));
    strike(c.kind, heroObj);
    ASSERT_EQ(hero->hits.size(), 1u);
    EXPECT_EQ(hero->hits[0], c.heroLoss);
  }
}

TEST_F(WeaponHitTest, AKindOutsideTheEnumerationDoesNothing) {
  strike(static_cast<W>(12), guardObj);
  EXPECT_TRUE(guard->hits.empty());
  EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter + GameConstants::EnemyDiedBySurrikenCounter, 0);
}

// AttackEffect is called directly because the power can then be chosen freely. Integer halving
// turns 25 into 12 and 1 into 0, and the hit of 0 is still delivered.
TEST_F(WeaponHitTest, OddPowerOnTheHeroRoundsTowardsZero) {
  weapon->AttackEffect(&heroObj->transform(), 25, true, false);
  weapon->AttackEffect(&heroObj->transform(), 1, true, false);
  EXPECT_EQ(hero->hits, (std::vector<int>{12, 0}));
}

// The two arrows, on guard and civilian, give 2 and the shuriken on the hero gives 1. The
// civilian's two deaths come from the arrow and the kick.
TEST_F(WeaponHitTest, MissilesRaiseTheirCounterWhateverTheyHitButMeleeDoesNot) {
  strike(W::Arrow, guardObj);
  strike(W::Arrow, civObj);
  strike(W::Surriken, heroObj);
  strike(W::Sword, guardObj);
  strike(W::Left_Leg, civObj);
  EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter, 2);
  EXPECT_EQ(GameConstants::EnemyDiedBySurrikenCounter, 1);
  EXPECT_EQ(civ->deaths, 2);                      // any strike kills a civilian
  EXPECT_EQ(GameConstants::EnemyDiedCounter, 0);  // the guard's own death counts kills
}

// A dead civilian is turned away before the missile counters are touched, unlike a living one,
// whose arrow is counted.
TEST_F(WeaponHitTest, ADeadCivilianTakesNothingAndCountsNothing) {
  civ->dead = true;
  for (W kind : {W::Arrow, W::Surriken, W::Sword}) strike(kind, civObj);
  EXPECT_EQ(civ->deaths, 0);
  EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter, 0);
  EXPECT_EQ(GameConstants::EnemyDiedBySurrikenCounter, 0);
}

// A refused missile is neither delivered nor counted, and leaves one warning of its own kind. The
// sword then reaches the same shielded guard with its full 50.
TEST_F(WeaponHitTest, AShieldedGuardRefusesMissilesWithTheirWarningButNotMelee) {
  guard->shield = true;
  strike(W::Arrow, guardObj);
  strike(W::Surriken, guardObj);
  EXPECT_TRUE(guard->hits.empty());
  EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter, 0);
  EXPECT_EQ(GameConstants::EnemyDiedBySurrikenCounter, 0);
  EXPECT_EQ(hud->warnings,
            (std::vector<std::string>{PlayerWeapon::kArrowShieldWarning, PlayerWeapon::kSurrikenShieldWarning}));
  strike(W::Sword, guardObj);
  ASSERT_EQ(guard->hits.size(), 1u);
  EXPECT_EQ(std::get<0>(guard->hits[0]), 50);
}

// The final count of 1 comes from the arrow on the tagged object without a receiver: the tag is
// enough for counting. A null target is simply ignored.
TEST_F(WeaponHitTest, OtherTagsAndMissingReceiversTakeNothing) {
  kb::SceneObject* wall = world.spawn("Wall");
  strike(W::Sword, wall);
  kb::SceneObject* bare = world.spawn("Stray");
  bare->setTag("Enemy");  // tagged but without a receiver
  strike(W::Arrow, bare);
  weapon->WeaponAttack(nullptr);
  EXPECT_TRUE(guard->hits.empty());
  EXPECT_EQ(GameConstants::EnemyDiedByArrowCounter, 1);  // accepted though nobody took it
}

}  // namespace
