#pragma once
// A 30 m square floor with a wall across the middle (x = 0, z from -8 to 8), marked for
// navigation, in a world with a NavSystem.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"

namespace kbtest {

class NavTest : public ::testing::Test {
 protected:
  kb::World w;
  kb::NavSystem nav{w};

  kb::SceneObject* surface(const std::string& name, const glm::vec3& pos, const glm::vec3& size, bool walkable) {
    kb::SceneObject* o = w.spawn(name);
    o->transform().setPosition(pos);
    o->addComponent<kb::BoxCollider>().setSize(size);
    o->addComponent<kb::NavSurface>().walkable = walkable;
    return o;
  }
  void SetUp() override {
    surface("floor", {0, -0.5f, 0}, {30, 1, 30}, true);
    surface("wall", {0, 1, 0}, {1, 2, 16}, false);
  }
  kb::NavAgent& agent(const std::string& name, const glm::vec3& pos) {
    kb::SceneObject* o = w.spawn(name);
    o->transform().setPosition(pos);
    return o->addComponent<kb::NavAgent>();
  }
  void frame() { w.frame(1.0f / 60.0f); }
  // Frames until `done` holds or `seconds` pass; returns whether it held.
  template <class Fn>
  bool runUntil(float seconds, Fn done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      frame();
      if (done()) return true;
    }
    return false;
  }
};

}  // namespace kbtest
