/*
 * Gives each physics test its own world, since GoogleTest builds a new fixture object for every
 * test. A test spawns objects, attaches bodies and colliders, then advances time in whole physics
 * steps. ContactLog components attached through log() append their text to the one vector the
 * fixture owns, and count() searches it once the steps have run.
 */
#pragma once
// A world with physics installed, object builders and a behaviour that logs contact hooks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace kbtest {

class ContactLog : public kb::Behaviour {
 public:
  // Not owned. While null, no text is written, but collisions are still collected.
  std::vector<std::string>* lines = nullptr;
  std::vector<kb::Collision> collisions;
  std::string label;
  // Builds "label.what:other", so a ball entering a trigger labelled zone gives "zone.enter:ball".
  void add(const std::string& what, kb::Collider& other) {
    if (lines) lines->push_back(label + "." + what + ":" + other.object().name());
  }
  void onTriggerEnter(kb::Collider& o) override { add("enter", o); }
  void onTriggerStay(kb::Collider& o) override { add("stay", o); }
  void onTriggerExit(kb::Collider& o) override { add("exit", o); }
  void onCollisionEnter(const kb::Collision& c) override {
    collisions.push_back(c);
    if (lines) lines->push_back(label + ".collide:" + c.object->name());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  kb::World w;
  // Must stay below w: members are built in order and destroyed in reverse, so the world outlives
  // the physics that refers to it.
  kb::PhysicsWorld physics{w};
  std::vector<std::string> lines;

  kb::SceneObject* object(const std::string& name, const glm::vec3& pos, kb::SceneObject* parent = nullptr,
                          int layer = 0) {
    kb::SceneObject* o = w.spawn(name, parent);
    o->setLayer(layer);
    o->transform().setPosition(pos);
    return o;
  }
  kb::BoxCollider& box(kb::SceneObject* o, const glm::vec3& size, bool trigger = false) {
    auto& c = o->addComponent<kb::BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return c;
  }
  kb::SceneObject* staticBox(const std::string& name, const glm::vec3& pos, const glm::vec3& size, int layer = 0,
                             bool trigger = false) {
    // No RigidBody is added, which is what makes the box static.
    kb::SceneObject* o = object(name, pos, nullptr, layer);
    box(o, size, trigger);
    return o;
  }
  kb::RigidBody& body(kb::SceneObject* o, float mass = 1.0f, bool gravity = true) {
    auto& b = o->addComponent<kb::RigidBody>();
    b.setMass(mass);
    b.setUseGravity(gravity);
    return b;
  }
  ContactLog& log(kb::SceneObject* o, const std::string& label) {
    auto& l = o->addComponent<ContactLog>();
    l.lines = &lines;
    l.label = label;
    return l;
  }
  // One frame of exactly one physics step.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // A frame as long as the fixed delta yields one step. A failed ASSERT leaves only this
      // function, so the calling test carries on.
      w.frame(w.fixedDeltaTime());
      ASSERT_EQ(w.lastFixedSteps(), 1);
    }
  }
  // Matches whole lines, not parts of them.
  int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

}  // namespace kbtest
