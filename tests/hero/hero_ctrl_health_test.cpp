// The hero's health, shield, pick-ups and weapon contact (hero_ctrl_health.cpp).
#include <gtest/gtest.h>

#include "hero/hero_ctrl.h"
#include "hero/hero_hud_link.h"
#include "hero/hero_rig.h"
#include "hero/hit_receiver.h"
#include "hero/player_weapon.h"

namespace {

class HeroHealth : public ::testing::Test, public hero_test::HeroRig {
 protected:
  // Counts the markers, since find returns a single object and could not tell one from two.
  // Objects already marked as destroyed are left out.
  int markers() const {
    int n = 0;
    for (const auto& o : world.objects())
      if (o->isLive() && !o->isDestroyed() && o->name() == "ShieldMarker") ++n;
    return n;
  }
};

TEST_F(HeroHealth, TheHeroLosesHalfTheWeaponPowerPerStrike) {
  // Health lost per weapon kind, through the weapon-hit rule.
  using W = PlayerWeapon::Weapon;
  const std::pair<W, int> cases[] = {{W::Left_Hand, 10}, {W::Right_Leg, 15}, {W::Sword, 25},
                                     {W::Surriken, 25},  {W::Sheild, 5},     {W::Arrow, 500}};
  auto& weapon = world.spawn("GuardFist")->addComponent<PlayerWeapon>();
  for (auto [kind, loss] : cases) {
    // Health is refilled for each weapon so that the losses do not add up, and 1000 leaves the
    // hero alive even after the 500 of the arrow.
    ctrl->currentHealth = 1000;
    ctrl->isDied = false;
    weapon.currentWeapon = kind;
    weapon.WeaponAttack(&heroObj->transform());
    EXPECT_EQ(ctrl->currentHealth, 1000 - loss) << static_cast<int>(kind);
  }
}

TEST_F(HeroHealth, TwoSwordStrikesHalfASecondApartLeaveFifty) {
  ctrl->GotHit(25);
  run(0.5f);
  ctrl->GotHit(25);
  EXPECT_EQ(ctrl->currentHealth, 50);
  EXPECT_FALSE(ctrl->isDied);
  EXPECT_TRUE(ctrl->isGotHit);
  // The strikes fall at 0 and 0.5 s. This run ends at 1.96 s and the next at 2.02 s, so it is the
  // first strike's reaction that clears the flag, before the second one's turn at 2.5 s.
  run(1.46f);
  EXPECT_TRUE(ctrl->isGotHit);
  run(0.06f);
  EXPECT_FALSE(ctrl->isGotHit);  // each reaction clears the flag 2 s after its own strike
}

TEST_F(HeroHealth, AStrikeOfExactlyTheRemainingHealthKills) {
  ctrl->currentHealth = 25;
  ctrl->GotHit(25);
  EXPECT_TRUE(ctrl->isDied);
  EXPECT_EQ(ctrl->currentHealth, 0);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelFailed);
  EXPECT_TRUE(rb->isKinematic());
  // Which death plays is left open, so the test asks only that exactly one flag is set.
  EXPECT_NE(anim->getBool("isDied01"), anim->getBool("isDied02"));  // one of the two deaths
}

TEST_F(HeroHealth, ADeadHeroIgnoresStrikesWithinTwoSecondsAndTakesThemAgainLater) {
  ctrl->GotHit(500);
  EXPECT_TRUE(ctrl->isDied);
  // The game state serves as the detector here. Put back to GamePlay, it shows whether a later
  // strike runs the death again, which the health, already 0, could not show.
  GameConstants::currentGameState = GameState::GamePlay;
  run(1.0f);
  ctrl->GotHit(10);
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);  // ignored
  run(1.1f);
  ctrl->GotHit(10);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelFailed);
  // Health stops at 0 although the strikes add up to far more than the hero had.
  EXPECT_EQ(ctrl->currentHealth, 0);
}

TEST_F(HeroHealth, TheShieldBlocksFromItsStartAndEndsAfter122Seconds) {
  auto marker = std::make_unique<kb::Template>();
  marker->createObject("ShieldMarker");
  // The hero gets a plain pointer and the test keeps ownership, so the template has to live until
  // the marker has been made from it.
  ctrl->shieldIndicator = marker.get();
  ctrl->showShieldOnPlayer();
  ctrl->GotHit(50);
  EXPECT_EQ(ctrl->currentHealth, 100);
  EXPECT_TRUE(ctrl->isGotHit);  // the reaction runs all the same
  run(1.9f);
  EXPECT_EQ(world.find("ShieldMarker"), nullptr);
  run(0.2f);
  kb::SceneObject* shown = world.find("ShieldMarker");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->parent(), heroObj);  // it moves with the hero
  // The runs add up to 121.9 s here and to 122.1 s after the next one, on either side of the end.
  // The marker appeared only about 2 s after the protection began.
  run(119.8f);
  EXPECT_TRUE(GameConstants::isShieldVisible);
  run(0.2f);
  EXPECT_FALSE(GameConstants::isShieldVisible);
  EXPECT_EQ(world.find("ShieldMarker"), nullptr);
  ctrl->GotHit(50);
  EXPECT_EQ(ctrl->currentHealth, 50);
}

TEST_F(HeroHealth, OverlappingShieldsEndWithoutDestroyingAMarkerTwice) {
  auto marker = std::make_unique<kb::Template>();
  marker->createObject("ShieldMarker");
  ctrl->shieldIndicator = marker.get();
  ctrl->showShieldOnPlayer();
  // The second shield starts at 10 s, so the two would end at 122 and 132 s. The checks below fall
  // at 123 and 133 s, just after each end.
  run(10.0f);
  ctrl->showShieldOnPlayer();
  run(113.0f);  // the first shield ends: protection down, the newer marker gone
  EXPECT_FALSE(GameConstants::isShieldVisible);
  EXPECT_EQ(markers(), 1);
  run(10.0f);  // the second shield ends with nothing left to destroy
  EXPECT_FALSE(GameConstants::isShieldVisible);
  EXPECT_EQ(markers(), 1);  // the older marker stays on the hero
}

TEST_F(HeroHealth, PickUpsAddTenAndCountOnce) {
  // The number in brackets is part of the object's name, and the pick-up must be recognised with
  // it.
  kb::SceneObject* arrows = world.createObject("Arrows (2)");
  auto& sphere = arrows->addComponent<kb::SphereCollider>();
  sphere.setTrigger(true);
  world.activate(*arrows);
  ctrl->maxArrowContains = 0;
  ctrl->onTriggerEnter(sphere);
  EXPECT_EQ(ctrl->maxArrowContains, 10);
  // The collider goes off at once, while the object itself is removed only by the flush. In
  // between, a second touch cannot count again.
  EXPECT_FALSE(sphere.enabled());
  world.flushDestroyed();
  EXPECT_EQ(world.find("Arrows (2)"), nullptr);

  kb::SceneObject* stars = world.createObject("Surrikens");
  auto& box = stars->addComponent<kb::BoxCollider>();
  world.activate(*stars);
  ctrl->onTriggerEnter(box);
  // This count was not set to 0 first as the arrows were, so 15 is the starting stock and the
  // pick-up together.
  EXPECT_EQ(ctrl->maxSurrikenContains, 15);
}

TEST_F(HeroHealth, WaterWithoutASwimControllerStillPushesTheHeroDown) {
  kb::SceneObject* water = world.createObject("WaterTrigger");
  water->transform().setPosition({0, 1, 0});
  auto& box = water->addComponent<kb::BoxCollider>();
  box.setSize({10, 2, 10});
  box.setTrigger(true);
  world.activate(*water);
  ctrl->onTriggerEnter(box);
  // The box is centred at y 1 and 2 high, so its surface lies at y 2.
  EXPECT_NEAR(ctrl->distY, 2.0f, 1e-4f);
  EXPECT_FALSE(rb->useGravity());
  // With gravity off, this set speed is what takes him down. Leaving the water must bring gravity
  // back and clear distY.
  EXPECT_NEAR(rb->velocity().y, -5.0f, 1e-4f);
  EXPECT_EQ(ctrl->baseState, HeroCtrl::BaseState::Base);
  ctrl->onTriggerExit(box);
  EXPECT_TRUE(rb->useGravity());
  EXPECT_FLOAT_EQ(ctrl->distY, 0.0f);
}

// Keeps the damage of each strike in order, so that a test can check the number of strikes as well
// as their size.
struct Guard : kb::Behaviour, HitReceiver {
  std::vector<int> hits;
  void GotHit(int h, bool, bool) override { hits.push_back(h); }
  bool refusesMissiles() const override { return false; }
};

TEST_F(HeroHealth, TouchingAGuardsWeaponDuringAnAttackStrikesTheGuardWithIt) {
  kb::SceneObject* guardObj = world.createObject("Guard");
  guardObj->setTag("Enemy");
  auto& guard = guardObj->addComponent<Guard>();
  kb::SceneObject* sword = world.createObject("Sword", guardObj);
  sword->setTag("Weapon");
  auto& blade = sword->addComponent<kb::BoxCollider>();
  sword->addComponent<PlayerWeapon>().currentWeapon = PlayerWeapon::Weapon::Sword;
  world.activate(*guardObj);

  // The collision is built by hand: the object hit is the guard, but the collider is the blade of
  // his sword, which leads to the weapon.
  kb::Collision hit;
  hit.object = guardObj;
  hit.transform = &guardObj->transform();
  hit.collider = &blade;
  hit.contacts.push_back({nullptr, &blade, {}, {}, 0.0f});

  playState("Idle");
  // The state is copied by hand because onCollisionEnter is called directly, and the result
  // depends on this sample.
  ctrl->st = anim->currentState(0);
  ctrl->onCollisionEnter(hit);
  EXPECT_TRUE(guard.hits.empty());  // not attacking

  playState("SwordCombo_L.slash1");
  ctrl->st = anim->currentState(0);
  ctrl->onCollisionEnter(hit);
  // The guard takes the full 50 of the sword, where a hero struck by one loses 25. The single
  // entry shows one strike.
  EXPECT_EQ(guard.hits, std::vector<int>{50});
  EXPECT_EQ(ctrl->currentHealth, 100);
}

// Counts the calls and keeps the last values, so that the test can see what the hero told the HUD.
struct FakeHud : HeroHudLink {
  int selected = 0, hidden = 0;
  bool climbVisible = false;
  kb::Transform* followed = nullptr;
  void weaponSelected() override { ++selected; }
  void HideControls() override { ++hidden; }
  void showWarnningForUser(const std::string&) override {}
  void setClimbBtnVisible(bool v) override { climbVisible = v; }
  void mapFollow(kb::Transform& t) override { followed = &t; }
};

TEST_F(HeroHealth, TheHeroFindsTheHudByItsTagAndKeepsItsControlsInStep) {
  kb::SceneObject* hudObj = world.createObject("Canvas");
  hudObj->setTag("HUD");
  auto& hud = hudObj->addComponent<FakeHud>();
  world.activate(*hudObj);
  kb::SceneObject* other = world.createObject("Other");
  // A second hero is needed because the one of the rig was made before the HUD existed. This one
  // can find it when he starts in the next frame.
  auto& second = other->addComponent<HeroCtrl>();
  world.activate(*other);
  run(0.02f);
  EXPECT_EQ(second.mHUD, &hud);
  EXPECT_EQ(hud.followed, &other->transform());

  // The first hero is given the HUD by hand, and the rest of the test uses him.
  ctrl->mHUD = &hud;
  kb::SceneObject* zone = world.createObject("Climb");
  auto& box = zone->addComponent<kb::BoxCollider>();
  world.activate(*zone);
  ctrl->onTriggerEnter(box);
  EXPECT_TRUE(hud.climbVisible);
  ctrl->onTriggerExit(box);
  EXPECT_FALSE(hud.climbVisible);
  // Overlapping zones: stepping from one into the next keeps the button until the last is left.
  kb::SceneObject* next = world.createObject("Climb");
  auto& nextBox = next->addComponent<kb::BoxCollider>();
  world.activate(*next);
  ctrl->onTriggerEnter(box);
  ctrl->onTriggerEnter(nextBox);
  ctrl->onTriggerExit(box);
  EXPECT_TRUE(hud.climbVisible) << "still in the second zone";
  ctrl->onTriggerExit(nextBox);
  EXPECT_FALSE(hud.climbVisible);
  zone->setName("Climb zone");  // the name must be exactly "Climb"
  ctrl->onTriggerEnter(box);
  EXPECT_FALSE(hud.climbVisible);

  ctrl->doCombat = true;
  ctrl->_Base();  // draws the sword
  EXPECT_EQ(hud.selected, 1);
  run(0.4f);
  ctrl->doCombat = true;
  ctrl->_Combat();  // stows it: the weapon buttons hide until the bow is drawn
  EXPECT_EQ(hud.hidden, 1);
  // The second selection comes with the bow, some time after the sword is stowed, so the test has
  // to let time pass before it counts.
  run(0.7f);
  EXPECT_EQ(hud.selected, 2);
}

}  // namespace
