#pragma once
// The shipped data on a flat floor: a World with the data folder, physics, animation, input and a
// main camera, for tests that copy the hero's templates without the whole gameplay scene.
#include <memory>

#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/data/data.h"
#include "engine/input/input.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "hero/hero.h"
#include "state/game_constants.h"

namespace hero_test {

struct HeroFloorWorld {
  static void registerTypes() {
    kb::TypeRegistry& reg = kb::TypeRegistry::instance();
    kb::registerPhysicsTypes(reg);
    kb::registerNavTypes(reg);
    kb::registerAnimTypes(reg);
    kb::registerRenderTypes(reg);
    kb::registerAudioTypes(reg);
    registerGameAudioTypes(reg);
    registerHeroTypes(reg);
  }
  // `floorSize`: the floor's side in metres; its top is at y = 0.
  explicit HeroFloorWorld(float floorSize) {
    GameConstants::resetToInitialValues();
    kb::installData(world, KB_SOURCE_DIR "/data");
    audio = std::shared_ptr<kb::AudioMixer>(kb::installAudio(world, {}));  // effects carry their own sounds
    physics = std::make_unique<kb::PhysicsWorld>(world);
    kb::installAnimation(world);
    input.install(world);
    kb::SceneObject* floor = world.createObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<kb::BoxCollider>().setSize({floorSize, 1, floorSize});
    world.activate(*floor);
    kb::SceneObject* cam = world.createObject("MainCamera");
    cam->addComponent<kb::Camera>().isMain = true;
    world.activate(*cam);
  }
  kb::SceneObject* spawn(const char* name) {
    const kb::Template* t = world.assets().get<kb::Template>(name);
    EXPECT_NE(t, nullptr) << name;
    return t ? world.instantiate(*t, {0, 0, 0}, {1, 0, 0, 0}) : nullptr;
  }

  kb::World world;
  std::shared_ptr<kb::AudioMixer> audio;
  std::unique_ptr<kb::PhysicsWorld> physics;
  kb::Input input;
};

}  // namespace hero_test
