#pragma once
// GuardWorld: what every guard test sets up before its own scene: the game state at its initial
// values, the guards' types and the stand-in hero's registered, and every clip a guard plays
// (31 frames, looping), kept for the test's guards. The fixture's own World comes after it, so the
// clips outlive the world that plays them.
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "stand_in_hero.h"

namespace kb {
class AnimationClip;
class ClipPlayer;
class World;
}  // namespace kb

namespace npc_test {

class GuardWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  // Every guard clip, for a guard's clip player.
  void addClips(kb::ClipPlayer& player) const;
  // The hero's object, "Ninja" tagged "Player", with the stand-in, at `at` in `w`.
  static StandInHero& spawnHero(kb::World& w, glm::vec3 at);

  std::vector<std::unique_ptr<kb::AnimationClip>> clips;
};

}  // namespace npc_test
