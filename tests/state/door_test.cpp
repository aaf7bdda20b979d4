/*
 * Checks how a gate opens: the fixture gives one object two box colliders and a Door, and walkIn
 * calls OpenDoor with a callback that records the sound slots. Without isKeyExist nothing moves
 * and nothing is heard; with it the gate stands at 90 degrees, its leaf stops blocking and slot 1
 * is reported.
 */
#include "state/door.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"

namespace {

class DoorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gate = world.spawn("LockupGate");
    // The leaf has to be added before the trigger: opening switches off the first box collider, so
    // the other order would swap their roles.
    leaf = &gate->addComponent<kb::BoxCollider>();
    trigger = &gate->addComponent<kb::BoxCollider>();
    trigger->setTrigger(true);
    door = &gate->addComponent<Door>();
  }
  void walkIn() {
    door->OpenDoor([this](int slot) { sounds.push_back(slot); });
  }
  float yaw() const { return gate->transform().localEulerAngles().y; }

  kb::World world;
  kb::SceneObject* gate = nullptr;
  kb::BoxCollider* leaf = nullptr;
  kb::BoxCollider* trigger = nullptr;
  Door* door = nullptr;
  std::vector<int> sounds;
};

TEST_F(DoorTest, AGateWithoutKeyStaysClosedAndSilent) {
  walkIn();
  EXPECT_FALSE(door->isGateOpen);
  EXPECT_TRUE(leaf->enabled());
  EXPECT_NEAR(yaw(), 0.0f, 1e-3f);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(DoorTest, OpeningSwingsTheGateSwitchesOffItsLeafAndPlaysTheGateSound) {
  door->isKeyExist = true;
  walkIn();
  EXPECT_TRUE(door->isGateOpen);
  EXPECT_FALSE(leaf->enabled());
  EXPECT_TRUE(trigger->enabled());  // only the first box collider goes
  EXPECT_NEAR(yaw(), 90.0f, 1e-3f);
  EXPECT_EQ(sounds, std::vector<int>{1});
  // Again: the same result, and the sound once more.
  walkIn();
  EXPECT_TRUE(door->isGateOpen);
  // Still 90, not 180: the open angle is set, not added to the current one.
  EXPECT_NEAR(yaw(), 90.0f, 1e-3f);
  EXPECT_EQ(sounds, (std::vector<int>{1, 1}));
}

TEST_F(DoorTest, AnEmptySoundCallStillOpens) {
  door->isKeyExist = true;
  door->OpenDoor({});
  EXPECT_TRUE(door->isGateOpen);
}

}  // namespace
