/*
 * Builds a small world in which the hero's steps can be tested without game data. The constructor
 * resets the global game state, installs physics, animation and input, then creates the floor and
 * a fully wired hero and runs one frame to complete his set-up. Afterwards a test picks an
 * animator state with playState(), calls steps on ctrl or lets time pass with run(), and checks
 * weapon visibility with shown().
 */
#pragma once
// A hero on a floor, for the hero's tests: a World with physics and animation, a capsule hero
// with a rigid body, an animator running a small controller that has every parameter the hero
// drives and the states his steps test (no motion), and weapon models for the sword and the bow.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "hero/hero_ctrl.h"
#include "state/game_constants.h"

namespace hero_test {

// No transitions are added, so raising a parameter does not move the animator to another state;
// tests choose the state themselves. A parameter or state that a new test needs has to be added
// here first.
inline std::unique_ptr<kb::AnimatorController> makeController() {
  auto c = std::make_unique<kb::AnimatorController>();
  using T = kb::AnimatorParameterType;
  for (const char* f : {"AxisY", "AxisX", "MouseX", "WaterLevel"}) c->parameters.push_back({f, T::Float, 0.0f});
  for (const char* b :
       {"Grounded",  "Jump",    "CanLand",  "Balancing", "Walking",   "Sprinting", "Sneaking", "Attack1",
        "Attack2",   "Dance",   "Pull",     "Push",      "Throw",     "StandUp",   "Evade_F",  "Evade_B",
        "Evade_L",   "Evade_R", "Sword",    "Bow",       "Rifle",     "Pistol",    "WallRunL", "WallRunR",
        "WallRunUp", "defend",  "isDied01", "isDied02",  "isRealive", "WallLow",   "WallHigh"})
    c->parameters.push_back({b, T::Bool, 0.0f});
  c->parameters.push_back({"RandomM", T::Int, 0.0f});
  c->parameters.push_back({"gotHit", T::Trigger, 0.0f});
  c->parameters.push_back({"defendTig", T::Trigger, 0.0f});
  kb::AnimatorLayer layer;
  layer.name = "Base";
  // Adds to the layer by reference, so all calls must come before the layer is moved into the
  // controller.
  auto state = [&](std::string full, std::vector<std::string> tags) {
    kb::AnimatorState s;
    s.fullName = full;
    // The short name starts after the first dot, not the last: "SwordCombo_L.slash2.5" gives
    // "slash2.5". A name without a dot, such as "Idle", is kept whole.
    s.name = full.substr(full.find('.') == std::string::npos ? 0 : full.find('.') + 1);
    s.tags = std::move(tags);
    layer.states.push_back(std::move(s));
  };
  state("Idle", {});
  state("PunchCombo.Punch1", {}), state("PunchCombo.Punch2", {});
  state("KickCombo.Kick1", {}), state("KickCombo.Kick2", {});
  state("SwordCombo_L.slash1", {"Attack1"}), state("SwordCombo_L.slash2", {"Attack1"});
  state("SwordCombo_L.slash2.5", {"Attack1"});
  state("SwordCombo_R.slash3", {"Attack2"}), state("SwordCombo_R.slash4", {"Attack2"});
  state("SwordCombo_R.slash5", {"Attack2"});
  state("WalkTree.TreeW", {"WalkTree"}), state("SprintTree.TreeS", {"SprintTree"});
  state("Bow.Shoot", {"Shoot"});
  state("Air.JumpUp", {"Jump"}), state("Air.LedgeJump", {"LedgeJump"}), state("Air.Land", {"Land"});
  state("Moves.Action", {"Action"});
  c->layers.push_back(std::move(layer));
  return c;
}

class HeroRig {
 public:
  HeroRig() {
    // The game state is global, so a test that leaves it at LevelPaused would otherwise stop the
    // steps in the next one.
    GameConstants::resetToInitialValues();
    physics = std::make_unique<kb::PhysicsWorld>(world);
    kb::installAnimation(world);
    input.install(world);
    controller = makeController();

    kb::SceneObject* floor = world.createObject("Floor");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0.
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<kb::BoxCollider>().setSize({40, 1, 40});
    world.activate(*floor);

    heroObj = world.createObject("Ninja");
    heroObj->setTag("Player");
    anim = &heroObj->addComponent<kb::Animator>();
    anim->setController(controller.get());
    rb = &heroObj->addComponent<kb::RigidBody>();
    auto& capsule = heroObj->addComponent<kb::CapsuleCollider>();
    // Centre 1 and height 2 make the capsule span y = 0 to 2, so the object's origin is at the
    // hero's feet.
    capsule.setCenter({0, 1, 0});
    capsule.setRadius(0.4f);
    capsule.setHeight(2.0f);
    ctrl = &heroObj->addComponent<HeroCtrl>();
    // The bone and the weapon models are assigned before activation and the first frame, because
    // the set-up already works on them. Rifle and pistol get no holster, so the weapon cycle
    // passes over them.
    ctrl->rootBone = &world.createObject("Hips", heroObj)->transform();
    kb::SceneObject* scabbard = model("Scabbard", heroObj);
    ctrl->weapons.sword_Holster = model("SwordHolster", scabbard);
    ctrl->weapons.sword_Hand = model("SwordHand", heroObj);
    ctrl->weapons.bow_Hand = model("BowHand", heroObj);
    ctrl->weapons.bow_Holster = model("BowHolster", heroObj);
    ctrl->weapons.bow_Quiver = model("Quiver", heroObj);
    ctrl->weapons.bow_Arrow = model("NockedArrow", heroObj);
    world.activate(*heroObj);
    world.frame(0.02f);  // the set-up, then one physics step
  }

  kb::SceneObject* model(const char* name, kb::SceneObject* parent) {
    kb::SceneObject* o = world.createObject(name, parent);
    o->addComponent<kb::MeshRenderer>();
    return o;
  }
  // Reads the renderer's flag, so the object must carry a MeshRenderer, as those made by model()
  // do.
  static bool shown(kb::SceneObject* o) { return o->getComponent<kb::MeshRenderer>()->enabled(); }

  // Runs game time in frames of 1/50 s (one physics step each).
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none:
    // 0.06 s gives 3 frames, 0.32 s gives 16.
    for (int i = 0, n = static_cast<int>(seconds * 50.0f + 0.5f); i < n; ++i) world.frame(0.02f);
  }
  // Puts layer 0 into a state at a normalized time, as the step will sample it.
  void playState(const char* fullName, float normalizedTime = 0.0f) {
    // An unknown name fails the test, but ASSERT_TRUE returns only from this helper; the caller
    // carries on in the previous state.
    ASSERT_TRUE(anim->play(fullName, 0, normalizedTime)) << fullName;
  }

  std::unique_ptr<kb::AnimatorController> controller;  // outlives the animator
  // Declared before the physics and the input that are set up on it, so it is destroyed after
  // them.
  kb::World world;
  std::unique_ptr<kb::PhysicsWorld> physics;
  kb::Input input;
  // This and the pointers below are not owned here: the objects and components belong to the world
  // and are valid only as long as it keeps them.
  kb::SceneObject* heroObj = nullptr;
  kb::Animator* anim = nullptr;
  kb::RigidBody* rb = nullptr;
  HeroCtrl* ctrl = nullptr;
};

}  // namespace hero_test
