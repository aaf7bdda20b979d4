/*
 * Checks when a World calls behaviour hooks and when objects become visible, inactive or gone. The
 * fixture's World drives Recorder components that write into one shared Journal; tests compare its
 * joined text and clear it between phases. createObject() leaves an object pending until
 * activate(), while spawn() makes it live at once, so the choice decides whether components are in
 * place before the first hooks.
 */
#include <gtest/gtest.h>

#include "engine/core/recorder.h"

using namespace kb;
using kbtest::Journal;

namespace {

struct Hooks : ::testing::Test {
  World world;
  Journal j;
  // A parent with a child, built pending and then made live at once.
  SceneObject* build() {
    SceneObject* parent = world.createObject("parent");
    SceneObject* child = world.createObject("child", parent);
    // Recorders go on while the objects are pending, so activation's create and enable hooks reach
    // the journal.
    addRecorder(*parent, j, "P");
    addRecorder(*child, j, "C");
    world.activate(*parent);
    return parent;
  }
};

TEST_F(Hooks, ParentAndChildOrderThroughALifetime) {
  SceneObject* parent = build();
  EXPECT_EQ(j.joined(), "P.create P.enable C.create C.enable");
  j.lines.clear();
  world.frame(1.0f / 60);
  EXPECT_EQ(j.joined(), "P.start C.start");
  j.lines.clear();
  parent->setActive(false);
  EXPECT_EQ(j.joined(), "P.disable C.disable");
  j.lines.clear();
  parent->setActive(true);
  EXPECT_EQ(j.joined(), "P.enable C.enable") << "create and start run once only";
  j.lines.clear();
  world.destroy(parent);
  EXPECT_TRUE(j.lines.empty()) << "destruction waits for the end of the frame";
  world.frame(1.0f / 60);
  // The whole subtree is disabled before its first destroy hook, parent first in both passes.
  EXPECT_EQ(j.joined(), "P.disable C.disable P.destroy C.destroy");
  EXPECT_EQ(world.objects().size(), 0u);
}

TEST_F(Hooks, FrameHookOrder) {
  SceneObject* o = world.spawn("o");
  auto& r = addRecorder(*o, j, "R");
  r.recordFrames = true;
  j.lines.clear();
  world.frame(0.02f);  // exactly one physics step
  EXPECT_EQ(j.joined(), "R.start R.fixed R.update R.late");
}

TEST_F(Hooks, InactiveChildGetsNoHooksUntilActivated) {
  SceneObject* parent = world.createObject("parent");
  SceneObject* child = world.createObject("child", parent);
  // Inactive before activation, the child misses create as well as enable.
  child->setActive(false);
  addRecorder(*parent, j, "P");
  addRecorder(*child, j, "C");
  world.activate(*parent);
  world.frame(1.0f / 60);
  EXPECT_EQ(j.joined(), "P.create P.enable P.start");
  j.lines.clear();
  child->setActive(true);
  world.frame(1.0f / 60);
  EXPECT_EQ(j.joined(), "C.create C.enable C.start");
}

TEST_F(Hooks, DisabledBehaviourIsCreatedButNotEnabledOrStarted) {
  SceneObject* o = world.createObject("o");
  auto& r = addRecorder(*o, j, "R");
  // Disabling holds back enable and start but not create, unlike an inactive object.
  r.setEnabled(false);
  world.activate(*o);
  world.frame(1.0f / 60);
  EXPECT_EQ(j.joined(), "R.create");
  j.lines.clear();
  r.setEnabled(true);
  world.frame(1.0f / 60);
  EXPECT_EQ(j.joined(), "R.enable R.start");
}

TEST_F(Hooks, DestroyedObjectIsStillFoundUntilTheEndOfTheFrame) {
  SceneObject* o = world.spawn("Ninja");
  world.destroy(o);
  EXPECT_EQ(world.find("Ninja"), o);
  world.flushDestroyed();
  EXPECT_EQ(world.find("Ninja"), nullptr);
}

TEST_F(Hooks, DestroyWithDelayWaitsInGameTime) {
  SceneObject* o = world.spawn("arrow");
  world.destroy(o, 0.5f);
  world.setTimeScale(0.5f);
  // 0.5 s of game time at half scale takes 60 frames; after 59 about 0.492 s has passed, and the
  // second extra frame absorbs rounding.
  for (int i = 0; i < 59; ++i) world.frame(1.0f / 60);
  EXPECT_EQ(world.objects().size(), 1u);
  for (int i = 0; i < 2; ++i) world.frame(1.0f / 60);
  EXPECT_EQ(world.objects().size(), 0u);
}

TEST_F(Hooks, BehaviourWithoutUpdateLeavesTheUpdateList) {
  struct Counting : Behaviour {
    int* n;
    void update() override { ++*n; }
  };
  int n = 0;
  SceneObject* o = world.spawn("o");
  o->addComponent<Counting>().n = &n;
  // Overrides no update; dropping it from the list must not make its neighbour miss or repeat a
  // call.
  o->addComponent<Behaviour>();
  world.frame(1.0f / 60);
  world.frame(1.0f / 60);
  EXPECT_EQ(n, 2);
}

TEST_F(Hooks, FindByNamePathAndTag) {
  SceneObject* hud = world.createObject("HUD");
  hud->setTag("HUD");
  SceneObject* panel = world.createObject("Panel", hud);
  world.createObject("Button", panel);
  world.activate(*hud);
  EXPECT_EQ(world.find("HUD/Panel/Button")->name(), "Button");
  // A bare name is found at depth, without its parent's name.
  EXPECT_EQ(world.find("Panel"), panel);
  EXPECT_EQ(world.findWithTag("HUD"), hud);
  panel->setActive(false);
  EXPECT_EQ(world.find("Panel"), nullptr) << "lookups see active objects only";
  EXPECT_EQ(world.find("HUD/Panel/Button"), nullptr);
}

TEST_F(Hooks, KeptObjectSurvivesSceneUnload) {
  SceneObject* keep = world.spawn("SoundManager");
  SceneObject* child = world.spawn("child", keep);
  world.spawn("level");
  // Marking a child keeps its whole tree, root included; just the level goes.
  world.keepAcrossScenes(child);
  world.unloadScene();
  ASSERT_EQ(world.objects().size(), 2u);
  EXPECT_EQ(world.find("SoundManager"), keep);
}

}  // namespace
