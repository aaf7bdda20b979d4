// Story levels 5 to 8 played at their checkpoints the way a player meets them: the hero walks into
// the chest, the shuriken rack, the doors, the King's seat, and his throws and arrows take the
// guards; each level ends the way its rule says, and the last one plays the game's ending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/scene_object.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "hero/hero_ctrl.h"
#include "npc/civillion_ai.h"
#include "npc/enemy_ai.h"
#include "state/game_constants.h"
#include "state/ring.h"
#include "support/arena_play.h"
#include "support/level_objects.h"
#include "ui/hud/hud.h"

namespace {

class LateLevels : public kbtest::ArenaPlay {
 protected:
  LateLevels() { scene = "GamePlay"; }
  // The effect slots requested, as the program's trace writes them, with their game time.
  void SetUp() override {
    kb::Trace::setSink([this](const std::string& ev, const std::vector<kb::TraceField>& fields) {
      if (ev != "sound") return;
      std::string kind;
      int slot = -1;
      for (const kb::TraceField& f : fields) {
        if (auto s = f.value.as<std::string>()) kind = *s;
        if (auto i = f.value.as<int>()) slot = *i;
      }
      if (kind == "effect") effects.emplace_back(w.time(), slot);
    });
    ArenaPlay::SetUp();
  }
  void TearDown() override {
    ArenaPlay::TearDown();
    kb::Trace::setSink(nullptr);
  }
  std::vector<std::pair<double, int>> effects;

  kb::SceneObject* inLevel(const std::string& name) { return kbtest::inLevel(w, name); }
  static kb::SceneObject* below(kb::SceneObject& parent, const std::string& name) {
    return kbtest::below(parent, name);
  }
  // The hero walks into a checkpoint along `yaw` from a few steps before it.
  void walkInto(const std::string& ring, float yaw = 0.0f, float y = 0.0f) {
    kb::SceneObject* r = inLevel(ring);
    ASSERT_NE(r, nullptr) << ring;
    const glm::vec3 at = r->transform().position();
    const glm::vec3 back{-std::sin(glm::radians(yaw)) * 2.5f, 0.0f, -std::cos(glm::radians(yaw)) * 2.5f};
    place(glm::vec3(at.x, y + 0.05f, at.z) + back, yaw);
    stick(0.0f, 1.0f);
    runUntil([&] { return GameConstants::currentGameState != GameState::GamePlay || !inLevel(ring); }, 3.0f);
    stick(0.0f, 0.0f);
  }
  // The objective panel closed: play on, the hero free.
  void closeObjective() {
    GameConstants::currentGameState = GameState::GamePlay;
    if (auto* body = heroObj->getComponent<kb::RigidBody>()) body->setKinematic(false);
  }
  // Shurikens thrown from seven metres until the guard falls (at most four; a hunter that steps in
  // between takes the strike instead), the hero facing along
  // `yaw`. They leave the right hand, a little right of the hero's middle: the body aims.
  void throwAt(const std::string& guard, float yaw = 0.0f) {
    kb::SceneObject* g = inLevel(guard);
    ASSERT_NE(g, nullptr) << guard;
    auto* ai = g->getComponent<EnemyAI>();
    for (int i = 0; i < 4 && !ai->isDied; ++i) {
      const glm::vec3 p = g->transform().position();
      const glm::vec3 ahead{std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw))};
      const glm::vec3 right{ahead.z, 0.0f, -ahead.x};
      place(glm::vec3(p.x, 0.05f, p.z) - ahead * 7.0f - right * 0.15f, yaw);
      run(0.3f);
      press("Throw");
      run(1.0f);
    }
  }
  int activeGuards() const { return static_cast<int>(w.findAllWithTag("Enemy").size()); }
  // The alarm's guards out of their rooms and still in the level.
  int alarmGuardsOut() {
    int out = 0;
    for (int i = 1; i <= 12; ++i) {
      kb::SceneObject* g = inLevel("Alarm" + std::string(i < 10 ? "0" : "") + std::to_string(i));
      if (g && g->activeInHierarchy()) ++out;
    }
    return out;
  }
  void kill(const std::string& guard) {
    kb::SceneObject* g = inLevel(guard);
    ASSERT_NE(g, nullptr) << guard;
    g->getComponent<EnemyAI>()->GotHit(1000, false, false);
  }
};

TEST_F(LateLevels, TheChestWaitsForNineKills) {
  load(5, true);
  walkInto("ChestRing", 180.0f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective) << "no kills yet: the objective again";
  ASSERT_NE(inLevel("ChestRing"), nullptr) << "the chest stays for the next visit";
  closeObjective();
  // Nine guards fought down on the way (the fights themselves are the combat tests' matter).
  int killed = 0;
  for (kb::SceneObject* g : w.findAllWithTag("Enemy"))
    if (killed < 9) {
      g->getComponent<EnemyAI>()->GotHit(1000, false, false);
      ++killed;
    }
  ASSERT_EQ(GameConstants::EnemyDiedCounter, 9);
  walkInto("ChestRing", 180.0f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelCompleted);
}

TEST_F(LateLevels, TheShurikenRackSoundsTheAlarmAndRushingToTheDoorFails) {
  load(6, true);
  const int posted = activeGuards();
  const int stock = hero->maxSurrikenContains;
  walkInto("ArmouryRing");
  EXPECT_EQ(hero->maxSurrikenContains, stock + 50);
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);
  EXPECT_FALSE(heroObj->getComponent<kb::RigidBody>()->isKinematic()) << "the rack frees the hero";
  run(0.5f);
  EXPECT_EQ(activeGuards(), posted + 3) << "the first wave is out at once";
  // Straight to the door without a strike: too few guards to ever make eight.
  const int out = alarmGuardsOut();
  ASSERT_EQ(out, 3);
  walkInto("AlarmRing");
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelFailed);
  run(0.5f);
  EXPECT_EQ(inLevel("AlarmRing"), nullptr) << "the door is gone";
  EXPECT_EQ(alarmGuardsOut(), out) << "the alarm's guards stay through the slow-motion ending";
}

TEST_F(LateLevels, ShurikenStrikesOpenTheRoyalDoor) {
  load(6, true);
  walkInto("ArmouryRing");
  GameConstants::isShieldVisible = true;  // the priest's blessing: the hunters cost no health here
  for (const char* g : {"GalleryGuardA", "GalleryGuardB", "GalleryGuardC"}) throwAt(g);
  throwAt("RoyalDoorGuard", 180.0f);
  // One shuriken fells a guard here: the alarm's hunters make up the rest of the eight.
  for (int i = 1; i <= 12 && GameConstants::EnemyDiedBySurrikenCounter < 8; ++i) {
    const std::string hunter = "Alarm" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    if (kb::SceneObject* g = inLevel(hunter); g && g->activeInHierarchy() && !g->getComponent<EnemyAI>()->isDied)
      throwAt(hunter);
  }
  EXPECT_GE(GameConstants::EnemyDiedBySurrikenCounter, 8);
  EXPECT_GT(alarmGuardsOut(), 0) << "hunters still about as the door is reached";
  const int out = alarmGuardsOut();
  walkInto("AlarmRing");
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelCompleted);
  run(0.5f);
  EXPECT_EQ(alarmGuardsOut(), out) << "the alarm's guards stay through the slow-motion ending";
}

TEST_F(LateLevels, TheCourtyardFailsWhenTheGuardsGoDownWithoutArrows) {
  load(7, true);
  run(0.5f);
  walkInto("CourtRing");
  ASSERT_EQ(GameConstants::currentGameState, GameState::LevelObjective) << "guards enough for arrows yet";
  closeObjective();
  const int counted = inLevel("CourtRing")->getComponent<Ring>()->totalEnemies;
  // Two guards taken by shurikens: no arrow strike, and fewer than four left of those counted.
  for (const char* g : {"SentryWest", "SentryEast"}) throwAt(g);
  ASSERT_EQ(GameConstants::EnemyDiedByArrowCounter, 0);
  ASSERT_LT(counted - GameConstants::EnemyDiedCounter, 4);
  walkInto("CourtRing");
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelFailed);
}

TEST_F(LateLevels, TheKingsSeatWaitsForTheCaptainsAndTheKingThenPlaysTheEndingAndTheGameEnds) {
  GameConstants::unlockedLevel = 8;
  load(8);
  kb::SceneObject* finalRing = inLevel("FinalRing");
  ASSERT_NE(finalRing, nullptr);
  EXPECT_FALSE(finalRing->activeSelf());
  kb::SceneObject* king = inLevel("King");
  ASSERT_NE(king, nullptr);
  EXPECT_GT(king->getComponent<EnemyAI>()->currentHealth, 200) << "the strongest guard of the game";
  EXPECT_TRUE(king->getComponent<EnemyAI>()->isArrowAndSurrikenAccepted) << "the blade has to do it";

  // "Kill all the captain guards": the seat gives only the objective while one stands.
  walkInto("KingRing");
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective);
  closeObjective();
  for (int i = 1; i <= 4; ++i) kill("Captain" + std::to_string(i));
  walkInto("KingRing");
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective) << "a captain still walks the wall";
  closeObjective();
  kill("Captain5");
  // "Kill the King": with the captains fallen and the King alive, still the objective.
  walkInto("KingRing");
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective) << "the King lives";
  EXPECT_FALSE(finalRing->activeSelf());
  closeObjective();
  kill("King");
  walkInto("KingRing");
  EXPECT_EQ(inLevel("KingRing"), nullptr) << "the seat is taken";
  EXPECT_TRUE(finalRing->activeSelf());
  EXPECT_TRUE(heroObj->getComponent<kb::RigidBody>()->isKinematic()) << "the hero stays where he stands";
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);
  const double seated = w.time();

  kb::SceneObject* ending = below(*finalRing, "Ending");
  ASSERT_NE(ending, nullptr);
  run(2.3f);
  EXPECT_TRUE(ending->activeSelf()) << "two seconds on, the fireworks and the closing scene";
  EXPECT_FALSE(below(*finalRing, "Banner")->getComponent<kb::ClipPlayer>()->enabled());
  run(3.0f);
  kb::SceneObject* cam = below(*finalRing, "ClosingCam");
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->activeInHierarchy()) << "the closing camera flies";
  run(5.0f);
  kb::SceneObject* line = below(*finalRing, "Line");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getComponent<kb::Text>()->text, "Its time to say - Do or Die! Kill the King and save your brother!");
  EXPECT_TRUE(below(*finalRing, "Dialog")->activeSelf());
  EXPECT_NE(GameConstants::currentGameState, GameState::LevelCompleted);
  ASSERT_TRUE(runUntil([] { return GameConstants::currentGameState == GameState::LevelCompleted; }, 6.0f));
  EXPECT_FALSE(below(*finalRing, "Dialog")->activeSelf()) << "the closing line is gone before the panel";
  for (const auto& [t, slot] : effects) {
    if (t <= seated) continue;
    EXPECT_NE(slot, 0) << "a button click at " << t - seated << " s into the ending, with no button";
  }
  run(1.5f);
  EXPECT_EQ(GameConstants::unlockedLevel, 8) << "the last level unlocks nothing";
  auto* hud = w.find("HUD")->getComponent<HUD>();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->nextLevelBtn, nullptr);
  EXPECT_FALSE(hud->nextLevelBtn->interactable) << "there is no next level";
}

// The brother the hero came to free: an arrow that strikes him in his cell does him no harm (it is
// counted as any arrow strike on a townsman is).
TEST_F(LateLevels, AnArrowThatStrikesTheBrotherDoesHimNoHarm) {
  load(8);
  kb::SceneObject* b = inLevel("Brother");
  ASSERT_NE(b, nullptr);
  auto* brother = b->getComponent<CivillionAI>();
  ASSERT_NE(brother, nullptr);
  const glm::vec3 at = b->transform().position();
  place(at + glm::vec3(3.2f, 0.05f, 0.0f), -90.0f);
  press("SelectWeapon");
  run(0.4f);
  press("SelectWeapon");
  run(1.0f);
  ASSERT_EQ(hero->weaponState, HeroCtrl::WeaponState::Bow);
  const int arrows = hero->maxArrowContains;
  press("Punch");
  run(2.0f);
  ASSERT_EQ(hero->maxArrowContains, arrows - 1) << "the arrow was shot";
  ASSERT_EQ(GameConstants::EnemyDiedByArrowCounter, 1) << "it struck him";
  EXPECT_FALSE(brother->isDied);
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay) << "the level goes on";
}

}  // namespace
