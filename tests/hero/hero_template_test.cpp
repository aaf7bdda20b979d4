// The hero and his missiles as the data folder ships them.
#include <gtest/gtest.h>

#include <functional>

#include "audio/sound_manager.h"
#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "hero/destory_weapon.h"
#include "hero/hero.h"
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"
#include "hero/hero_floor_world.h"
#include "hero/player_weapon.h"
#include "state/game_constants.h"

namespace {

// The types are registered once for the suite, before the first fixture is built, because the
// tests spawn the shipped objects by name and then look up their components by type.
class HeroTemplate : public ::testing::Test, public hero_test::HeroFloorWorld {
 protected:
  static void SetUpTestSuite() { registerTypes(); }
  HeroTemplate() : HeroFloorWorld(40.0f) {}
};

TEST_F(HeroTemplate, TheHeroCarriesEveryPartAndHisWeaponsSitOnTheirBones) {
  kb::SceneObject* hero = spawn("Hero");
  ASSERT_NE(hero, nullptr);
  // The hero's parts and state, grounded among them, are read after one 0.02 s frame rather than
  // straight after the spawn.
  world.frame(0.02f);
  EXPECT_EQ(hero->name(), "Ninja");
  EXPECT_EQ(hero->tag(), "Player");
  auto* ctrl = hero->getComponent<HeroCtrl>();
  ASSERT_NE(ctrl, nullptr);
  EXPECT_NE(ctrl->a, nullptr);
  EXPECT_NE(ctrl->rb, nullptr);
  EXPECT_NE(ctrl->col, nullptr);
  EXPECT_NE(hero->getComponent<kb::NavAgent>(), nullptr);
  EXPECT_NE(ctrl->rootBone, nullptr);
  // The assertion ends the test at the first missing model, since sword_Hand and bow_Hand are
  // dereferenced further down.
  for (auto* m : {ctrl->weapons.sword_Hand, ctrl->weapons.sword_Holster, ctrl->weapons.bow_Hand,
                  ctrl->weapons.bow_Holster, ctrl->weapons.bow_Quiver, ctrl->weapons.bow_Arrow})
    ASSERT_NE(m, nullptr);
  // Null is the expected value here: the shipped hero has no rifle or pistol holster, so code that
  // reads these two fields has to cope with null.
  EXPECT_EQ(ctrl->weapons.rifle_Holster, nullptr);
  EXPECT_EQ(ctrl->weapons.pistol_Holster, nullptr);
  EXPECT_EQ(ctrl->weapons.sword_Hand->parent()->name(), "hand_R");
  EXPECT_EQ(ctrl->weapons.bow_Hand->parent()->name(), "hand_L");
  EXPECT_NE(ctrl->Arrow, nullptr);
  EXPECT_NE(ctrl->weapons.surrikens, nullptr);
  EXPECT_NE(ctrl->bloodParticle, nullptr);
  EXPECT_NE(ctrl->shieldParticle, nullptr);
  EXPECT_NE(ctrl->shieldIndicator, nullptr);
  ASSERT_NE(ctrl->ArrowPosition, nullptr);
  // The child is found by its position and judged by its own active flag, whatever the state of
  // its parents. Putting another child first in the data would make this check a different object.
  EXPECT_FALSE(ctrl->ArrowPosition->transform().child(0)->object().activeSelf());
  // The blade is off and the stowed models hidden until a weapon is chosen.
  EXPECT_FALSE(ctrl->weapons.sword_Hand->getComponent<kb::BoxCollider>()->enabled());
  EXPECT_FALSE(ctrl->weapons.sword_Hand->getComponent<kb::MeshRenderer>()->enabled());
  auto* camera = hero->getComponent<HeroCamera>();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->headBone, nullptr);
  EXPECT_EQ(camera->headBone->object().name(), "head");
  EXPECT_TRUE(ctrl->grounded);
}

// NextWeapon is called directly and weaponState read straight after it, with no frame between.
// This pins the order and the wrap back to None after the bow, but not the time a draw or a stow
// takes.
TEST_F(HeroTemplate, TheShippedHeroCyclesNoneSwordBowNone) {
  kb::SceneObject* hero = spawn("Hero");
  world.frame(0.02f);
  auto* ctrl = hero->getComponent<HeroCtrl>();
  std::vector<HeroCtrl::WeaponState> seen;
  for (int i = 0; i < 3; ++i) {
    ctrl->NextWeapon();
    seen.push_back(ctrl->weaponState);
  }
  EXPECT_EQ(seen, (std::vector<HeroCtrl::WeaponState>{HeroCtrl::WeaponState::Sword, HeroCtrl::WeaponState::Bow,
                                                      HeroCtrl::WeaponState::None}));
}

TEST_F(HeroTemplate, MissilesCarryTheirKindTagAndFlight) {
  kb::SceneObject* arrow = spawn("Arrow");
  kb::SceneObject* star = spawn("Shuriken");
  ASSERT_TRUE(arrow && star);
  EXPECT_EQ(arrow->tag(), "Weapon");
  EXPECT_EQ(star->tag(), "Weapon");
  EXPECT_EQ(arrow->getComponent<PlayerWeapon>()->currentWeapon, PlayerWeapon::Weapon::Arrow);
  EXPECT_EQ(star->getComponent<PlayerWeapon>()->currentWeapon, PlayerWeapon::Weapon::Surriken);
  EXPECT_FALSE(arrow->getComponent<DestoryWeapon>()->isSurriken);
  EXPECT_TRUE(star->getComponent<DestoryWeapon>()->isSurriken);
  // This guards the access to child 1 below, which has to be the second child because it is found
  // by position.
  ASSERT_GE(arrow->transform().childCount(), 2);
  EXPECT_TRUE(arrow->transform().child(1)->object().activeSelf());  // the inner camera, for 1 s
  EXPECT_NE(arrow->transform().child(1)->object().getComponent<kb::Camera>(), nullptr);
  // 25 frames of 0.02 s make half a second of flight. The check takes the length of the velocity,
  // so it holds whichever way the arrow flies.
  for (int i = 0; i < 25; ++i) world.frame(0.02f);
  EXPECT_GT(glm::length(arrow->getComponent<kb::RigidBody>()->velocity()), 5.0f);
  for (const char* effect : {"HeroBlood", "HeroShieldBurst", "HeroShieldIndicator"}) EXPECT_NE(spawn(effect), nullptr);
}

// A move is made by setting its input flag and calling the state's handler directly, so no frame
// runs between the cases. What it asked for is read from the trace, not from the mixer.
TEST_F(HeroTemplate, EachMoveRequestsItsSound) {
  auto mixer = kb::installAudio(world, {});
  SoundManager* sm = spawn("SoundManager")->getComponent<SoundManager>();
  kb::SceneObject* hero = spawn("Hero");
  world.frame(0.02f);
  auto* ctrl = hero->getComponent<HeroCtrl>();
  std::vector<std::pair<std::string, int>> heard;
  // A "sound" event is read by position: field 0 is the kind as a string, field 1 the slot as an
  // int. Reordering the traced fields would break the dereferences here.
  kb::Trace::setSink([&](const std::string& ev, const std::vector<kb::TraceField>& f) {
    if (ev == "sound") heard.emplace_back(*f[0].value.as<std::string>(), *f[1].value.as<int>());
  });
  // The collider goes straight to onTriggerEnter, so no overlap has to be simulated. The two cases
  // that use this differ just in the object's name.
  auto pickUp = [&](const char* name) {
    kb::SceneObject* o = world.createObject(name);
    auto& sphere = o->addComponent<kb::SphereCollider>();
    world.activate(*o);
    ctrl->onTriggerEnter(sphere);
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    std::string kind;
    int slot;
  };
  // The cases share one hero, and the loop resets just his input flags, st and grounded. Anything
  // else a case changes carries over to the next, which is a reason to keep death at the end.
  const Case cases[] = {
      {"punch",
       [&] {
         ctrl->doAtk1Down = true;
         ctrl->_Base();
       },
       "effect", 4},
      {"kick",
       [&] {
         ctrl->doAtk2Down = true;
         ctrl->_Base();
       },
       "effect", 5},
      {"jump",
       [&] {
         ctrl->doJumpDown = true;
         ctrl->_Base();
       },
       "effect", 10},
      {"throw",
       [&] {
         ctrl->doThrow = true;
         ctrl->_Base();
       },
       "effect", 7},
      {"draw",
       [&] {
         ctrl->doCombat = true;
         ctrl->_Base();
       },
       "effect", 14},
      {"slash",
       [&] {
         // The handler matters as much as the flag: doAtk1Down gives slot 4 through _Base in the
         // punch case, but slot 2 through _Combat here.
         ctrl->doAtk1Down = true;
         ctrl->_Combat();
       },
       "effect", 2},
      {"slash 2",
       [&] {
         ctrl->doAtk2Down = true;
         ctrl->_Combat();
       },
       "effect", 3},
      {"hurt", [&] { ctrl->GotHit(10); }, "effect", 12},
      {"pick-up", [&] { pickUp("Arrows"); }, "effect", 15},
      {"help", [&] { pickUp("HelpUs"); }, "voice", 4},
      {"death", [&] { ctrl->Died(); }, "effect", 13},
  };
  for (const Case& c : cases) {
    heard.clear();
    // With no frame between cases, the loop itself has to clear the sound manager's two flags, so
    // that one case's sound cannot affect the next.
    sm->isSoundPlayed = sm->isVoiceOverPlaying = false;
    ctrl->doAtk1Down = ctrl->doAtk2Down = ctrl->doJumpDown = ctrl->doThrow = ctrl->doCombat = false;
    ctrl->st = {};
    ctrl->grounded = true;
    c.act();
    // The whole list is compared, so a silent move fails and so does a second sound. The punch,
    // for example, must leave exactly one entry, "effect" with 4.
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{c.kind, c.slot}})) << c.what;
  }
  // The sink holds a reference to heard, a local of this test, so it must be taken out before the
  // test returns.
  kb::Trace::setSink(nullptr);
}

}  // namespace
