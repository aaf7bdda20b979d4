// The story levels from the data folder, built in the gameplay scene the way the game builds them:
// each at its own start point, with the guards, ammunition and checkpoints its objective needs, and
// a way on foot from the start to its checkpoints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "npc/enemy_ai.h"
#include "state/door.h"
#include "state/game_constants.h"
#include "state/level_loader.h"
#include "state/ring.h"
#include "support/level_objects.h"
#include "support/level_world.h"
#include "ui/cutscene/cut_scene_controller.h"

namespace {

struct LevelCase {
  int level;
  int minGuards, maxGuards;
  int arrowsNeeded;        // arrow kills the checkpoint asks for
  int lookouts;            // guards on the wall tops that end the level when they notice the hero
  const char* checkpoint;  // the first checkpoint
  const char* lastRing;    // the last one, when the level chains them
  int minCivilians = 0;    // townsfolk in the streets
};

const LevelCase kLevels[] = {
    {0, 3, 5, 0, 0, "GateRing", nullptr},
    {1, 4, 8, 2, 2, "WallRing", nullptr},
    {2, 5, 8, 4, 0, "GateRing", nullptr},
    {3, 8, 10, 0, 0, "TownRing", nullptr, 5},
    {4, 7, 9, 0, 0, "KeyRing", "ExitRing", 2},
    {5, 11, 13, 0, 0, "ChestRing", nullptr, 6},
    // The alarm's guards wait asleep for the rack: only the posted guards are in play at first.
    {6, 4, 4, 0, 0, "ArmouryRing", "AlarmRing", 3},
    {7, 2, 2, 10, 0, "CourtRing", nullptr, 5},
    // Five captains on the walk, six guards in the ward, the King in the court.
    {8, 12, 12, 5, 0, "KingRing", "FinalRing", 3},
};

class CastleLevels : public kbtest::LevelWorld {
 protected:
  void load(int level) {
    GameConstants::currentLevel = level;
    w.scenes().loadNow("GamePlay");
    GameConstants::currentGameState = GameState::GamePlay;  // as after the objective panel
    hero = w.find("Ninja");
    ASSERT_NE(hero, nullptr);
  }
  std::string levelName() const { return "Level" + std::to_string(GameConstants::currentLevel); }
  kb::SceneObject* inLevel(const std::string& path) { return kbtest::inLevel(w, path); }
  int heroInt(const char* field) const {
    for (auto& c : hero->components())
      if (const kb::TypeInfo* info = kb::TypeRegistry::instance().typeOf(*c))
        if (const kb::FieldInfo* f = info->field(field)) return *f->get(*c).as<int>();
    return -1;
  }
  // Every object below `root` (inactive ones too) whose name holds `part`.
  static void named(kb::SceneObject& root, const std::string& part, std::vector<kb::SceneObject*>& out) {
    if (root.name().find(part) != std::string::npos) out.push_back(&root);
    for (kb::Transform* c : root.transform().children()) named(c->object(), part, out);
  }
  void teleport(const glm::vec3& p) {
    if (auto* body = hero->getComponent<kb::RigidBody>()) body->setPosition(p);
    hero->transform().setPosition(p);
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) w.frame(1.0f / 60.0f);
  }
  // A walk on the guards' navigation mesh from `from` to the ground under `to`.
  kb::NavPathStatus walk(const glm::vec3& from, const glm::vec3& to) const {
    return nav->mesh()->findPath(from, to).status;
  }

  kb::SceneObject* hero = nullptr;
};

class EachCastleLevel : public CastleLevels, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EachCastleLevel, BuildsItsOwnPlaceAtItsStartPointWithWhatItsObjectiveNeeds) {
  const LevelCase& c = GetParam();
  load(c.level);
  kb::SceneObject* level = w.find(levelName());
  ASSERT_NE(level, nullptr) << "template " << levelName() << " is built";
  EXPECT_EQ(w.find("LevelArena"), nullptr) << "the arena is a scene of its own, not a level";
  kb::SceneObject* start = w.find("StartPoints/Start" + std::to_string(c.level));
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(hero->transform().position(), start->transform().position());
  ASSERT_NE(nav->mesh(), nullptr);
  ASSERT_FALSE(nav->mesh()->empty());

  const auto guards = w.findAllWithTag("Enemy");
  EXPECT_GE(static_cast<int>(guards.size()), c.minGuards);
  EXPECT_LE(static_cast<int>(guards.size()), c.maxGuards);

  EXPECT_GE(static_cast<int>(w.findAllWithTag("Civillion").size()), c.minCivilians) << "townsfolk in the streets";

  int lookouts = 0;
  for (kb::SceneObject* g : guards)
    if (auto* ai = g->getComponent<EnemyAI>(); ai && ai->isLevelFailWhenCaught) {
      ++lookouts;
      EXPECT_GT(g->transform().position().y, 5.5f) << g->name() << " watches from a wall top";
    }
  EXPECT_EQ(lookouts, c.lookouts);

  std::vector<kb::SceneObject*> arrows;
  named(*level, "Arrows", arrows);
  // The challenges' quivers sleep in the story level: only those in play count.
  std::erase_if(arrows, [](const kb::SceneObject* a) { return !a->activeInHierarchy(); });
  const int arrowsAtHand = heroInt("maxArrowContains") + 10 * static_cast<int>(arrows.size());
  EXPECT_GE(arrowsAtHand, c.arrowsNeeded == 0 ? 0 : c.arrowsNeeded + 2) << "arrows enough for a miss or two";
  if (c.level == 0) {
    EXPECT_EQ(heroInt("maxArrowContains"), 0) << "the first level is for the sword";
    EXPECT_EQ(heroInt("maxSurrikenContains"), 0);
    EXPECT_TRUE(arrows.empty());
  }

  kb::SceneObject* ring = inLevel(c.checkpoint);
  ASSERT_NE(ring, nullptr) << c.checkpoint;
  EXPECT_NE(ring->getComponent<Ring>(), nullptr);
  EXPECT_TRUE(ring->activeInHierarchy());
  if (c.lastRing) {
    kb::SceneObject* last = inLevel(c.lastRing);
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->activeSelf()) << "the last checkpoint waits for the first";
    EXPECT_EQ(ring->getComponent<Ring>()->nextRing, last);
  }
}

TEST_P(EachCastleLevel, TheCheckpointsCanBeReachedOnFootAndTheGuardsStandOnTheirGround) {
  const LevelCase& c = GetParam();
  load(c.level);
  const glm::vec3 from = hero->transform().position();
  for (const char* name : {c.checkpoint, c.lastRing}) {
    if (!name) continue;
    kb::SceneObject* ring = inLevel(name);
    ASSERT_NE(ring, nullptr);
    const kb::NavPath path = nav->mesh()->findPath(from, ring->transform().position());
    EXPECT_EQ(path.status, kb::NavPathStatus::Complete) << name;
    if (c.lookouts > 0) {
      float highest = 0.0f;
      for (const glm::vec3& p : path.corners) highest = std::max(highest, p.y);
      EXPECT_GT(highest, 5.5f) << "the way in goes over the walls";
    }
  }
  std::vector<std::pair<kb::SceneObject*, float>> placed;
  for (kb::SceneObject* g : w.findAllWithTag("Enemy")) placed.emplace_back(g, g->transform().position().y);
  run(2.0f);
  for (auto [g, y] : placed) {
    SCOPED_TRACE(g->name());
    EXPECT_NEAR(g->transform().position().y, y, 0.4f) << "no fall and no climb at the start";
    EXPECT_EQ(walk(g->transform().position(), from), kb::NavPathStatus::Complete) << "can reach the hero's ground";
  }
  // A level without an opening cut scene shows its objective two seconds in; only a failure or a
  // guard on the hunt would mean the hero was noticed.
  EXPECT_NE(GameConstants::currentGameState, GameState::LevelFailed);
  for (auto [g, y] : placed)
    EXPECT_FALSE(g->getComponent<EnemyAI>()->isStartTracking) << g->name() << " notices the hero at his start";
  if (c.level == 0) {
    EXPECT_EQ(heroInt("maxArrowContains") + heroInt("maxSurrikenContains"), 0) << "still unarmed";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EachCastleLevel, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& i) {
                           return "Level" + std::to_string(i.param.level);
                         });

// Each of the nine levels built from a place of its own (not yet the arena's stand-in) has its own
// template, start point and opening flight: a level copied from another, or a start or cut scene
// left pointing at another level's, shows here.
TEST_F(CastleLevels, EveryBuiltLevelHasItsOwnTemplateStartPointAndOpeningFlight) {
  struct Built {
    int level;
    std::string templateName;
    glm::vec3 start;
    std::vector<glm::vec3> flight;  // the cut-scene camera about the hero, once a second
  };
  std::vector<Built> built;
  for (int n = 0; n < GameConstants::Total_Levels_In_Game; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    if (n > 0) w.unloadScene();
    load(n);
    auto* loader = w.find("LevelLoader")->getComponent<LevelLoader>();
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(loader->levelsArray.size(), 9u);
    const std::string name = loader->levelsArray[static_cast<std::size_t>(n)]->name();
    if (name == "LevelArena") continue;
    Built b{n, name, loader->playerPositionForEachLevel->child(n)->localPosition(), {}};
    auto* cut = w.findObjectOfType<CutSceneController>();
    ASSERT_NE(cut, nullptr);
    ASSERT_LT(static_cast<std::size_t>(n), cut->cutScenes.size());
    if (kb::SceneObject* entry = cut->cutScenes[static_cast<std::size_t>(n)]) {
      run(2.0f);  // the opening starts two seconds in
      for (int second = 0; second < 6; ++second) {
        run(1.0f);
        b.flight.push_back(entry->transform().localPosition());
      }
    }
    built.push_back(b);
  }
  ASSERT_EQ(built.size(), 9u) << "every level has its place";
  EXPECT_EQ(built.size(), 9u) << "no story level plays the arena any more";
  EXPECT_EQ(built.front().level, 0);
  for (std::size_t i = 0; i < built.size(); ++i)
    for (std::size_t j = i + 1; j < built.size(); ++j) {
      const Built &a = built[i], &b = built[j];
      SCOPED_TRACE("levels " + std::to_string(a.level) + " and " + std::to_string(b.level));
      EXPECT_NE(a.templateName, b.templateName);
      EXPECT_GT(glm::distance(a.start, b.start), 1.0f) << "start points apart";
      if (a.flight.empty() || b.flight.empty()) continue;
      float apart = 0.0f;
      for (std::size_t k = 0; k < std::min(a.flight.size(), b.flight.size()); ++k)
        apart = std::max(apart, glm::distance(a.flight[k], b.flight[k]));
      EXPECT_GT(apart, 0.5f) << "each opening flies its own way";
    }
}

TEST_F(CastleLevels, LevelZeroEndsAtTheGateCheckpoint) {
  load(0);
  kb::SceneObject* ring = inLevel("GateRing");
  ASSERT_NE(ring, nullptr);
  teleport(ring->transform().position() + glm::vec3(0, 0.1f, 0));
  run(0.5f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelCompleted);
}

TEST_F(CastleLevels, LevelTwoGateOpensWhenTheHeroWalksIntoIt) {
  load(2);
  kb::SceneObject* gate = inLevel("Gatehouse/LockupGate");
  ASSERT_NE(gate, nullptr);
  auto* door = gate->getComponent<Door>();
  ASSERT_NE(door, nullptr);
  EXPECT_FALSE(door->isGateOpen);
  teleport(gate->transform().position() + glm::vec3(2.5f, 0.1f, -0.9f));
  run(0.5f);
  EXPECT_TRUE(door->isGateOpen);
}

TEST_F(CastleLevels, LevelFourKeyFreesTheHeroAndOpensTheExitWhichWaitsForEveryGuard) {
  load(4);
  kb::SceneObject* key = inLevel("KeyRing");
  kb::SceneObject* exit = inLevel("ExitRing");
  ASSERT_NE(key, nullptr);
  ASSERT_NE(exit, nullptr);
  teleport(key->transform().position() + glm::vec3(0, 0.1f, -1.0f));
  run(0.5f);
  EXPECT_TRUE(exit->activeSelf()) << "the key opens the exit";
  EXPECT_EQ(inLevel("KeyRing"), nullptr) << "the key is taken";
  EXPECT_EQ(GameConstants::currentGameState, GameState::GamePlay);
  auto* body = hero->getComponent<kb::RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->isKinematic()) << "the hero is free again";
  teleport(exit->transform().position() + glm::vec3(0, 0.1f, 0));
  run(0.5f);
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective) << "the guards on the way still stand";
  ASSERT_NE(inLevel("ExitRing"), nullptr) << "the exit waits for the next visit";

  // "Eliminate all the guards on the way": with one left the exit still waits.
  std::vector<kb::SceneObject*> guards = w.findAllWithTag("Enemy");
  ASSERT_EQ(guards.size(), 8u);
  for (std::size_t i = 0; i + 1 < guards.size(); ++i) guards[i]->getComponent<EnemyAI>()->GotHit(1000, false, false);
  auto visit = [&] {
    GameConstants::currentGameState = GameState::GamePlay;  // the objective panel closed
    body->setKinematic(false);
    teleport(exit->transform().position() + glm::vec3(0, 0.1f, -6.0f));
    run(0.3f);
    teleport(exit->transform().position() + glm::vec3(0, 0.1f, 0));
    run(0.5f);
  };
  visit();
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelObjective);
  guards.back()->getComponent<EnemyAI>()->GotHit(1000, false, false);
  visit();
  EXPECT_EQ(GameConstants::currentGameState, GameState::LevelCompleted);
}

}  // namespace
