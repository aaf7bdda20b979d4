/*
 * Checks how LevelLoader puts the current level into play and how it refuses data that cannot
 * work. The fixture makes four small templates, and build() assembles hero, camera, start points
 * and loader, then activates them. Afterwards the hero stands at the start point for the current
 * level and one template's copy is in the world, or a kb::DataError comes out of build(). The
 * loader reads GameConstants, the templates and any cut-scene controller during that call, so a
 * test has to prepare these first.
 */
#include "state/level_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "state/game_constants.h"
#include "state/level.h"
#include "state/ring.h"

namespace {

// Stands in for the hero camera, found by its registered name.
struct FollowCam : kb::Behaviour {};

// Stands in for the opening cut scenes, found by their registered name: one entry per level.
struct OpeningScenes : kb::Behaviour {
  // Indexed by level number. A null entry is allowed, a list too short for the level is not.
  std::vector<kb::SceneObject*> cutScenes;
  static void describe(kb::TypeBuilder<OpeningScenes>& t) { t.field("cutScenes", &OpeningScenes::cutScenes); }
};

class LevelLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConstants::resetToInitialValues();
    kb::TypeRegistry& reg = kb::TypeRegistry::instance();
    registerLevelTypes(reg);
    if (!reg.find("BoxCollider")) kb::registerPhysicsTypes(reg);
    if (!reg.find("HeroCamera")) reg.add<FollowCam>("HeroCamera");
    if (!reg.find("CutSceneController")) reg.add<OpeningScenes>("CutSceneController");
    for (int i = 0; i < 4; ++i) {
      auto t = std::make_unique<kb::Template>();
      t->setName("Level" + std::to_string(i));
      kb::SceneObject* root = t->createObject("Level" + std::to_string(i));
      // The pointer stays valid after the push_back below: moving the unique_ptr hands over
      // ownership but leaves the template and its objects where they are.
      checkpoints.push_back(addCheckpoint(*t, root, "FinalRing"));
      templates.push_back(std::move(t));
    }
  }

  // The scene's cut-scene controller with an entry for each of the first `levels` levels.
  OpeningScenes* addCutScenes(int levels) {
    kb::SceneObject* o = world.createObject("CutScene");
    auto* c = &o->addComponent<OpeningScenes>();
    // The entries exist before the controller is activated. With 2 levels the list holds places 0
    // and 1, so level 3 has none.
    for (int i = 0; i < levels; ++i) c->cutScenes.push_back(world.createObject("Cam" + std::to_string(i), o));
    world.activate(*o);
    return c;
  }

  // A checkpoint as levels write it: a "...Ring" object with a Ring and (unless told) a trigger.
 public:
  // Public because the case table further down calls it from a lambda outside the class.
  static kb::SceneObject* addCheckpoint(kb::Template& t, kb::SceneObject* parent, const std::string& name,
                                        bool trigger = true) {
    kb::SceneObject* ring = t.createObject(name, parent);
    ring->addComponent<kb::BoxCollider>().setTrigger(trigger);
    ring->addComponent<Ring>();
    return ring;
  }

 protected:
  // Builds the gameplay scene's objects the way scene data does: a pending tree, then activation.
  LevelLoader* build(int startPoints, int levels) {
    hero = world.createObject("Ninja");
    // Hero and camera start switched off, so that finding them on afterwards shows the loader's
    // work.
    hero->setActive(false);
    kb::SceneObject* camObj = world.createObject("Camera", hero);
    cam = &camObj->addComponent<FollowCam>();
    cam->setEnabled(false);
    starts = world.createObject("StartPoints");
    for (int i = 0; i < startPoints; ++i) {
      kb::SceneObject* s = world.createObject("Start" + std::to_string(i), starts);
      // Every start point differs: number 3 lies at (30, 1, -5) and faces 90 degrees, so a wrong
      // index shows in both position and yaw.
      s->transform().setLocalPosition({float(i) * 10.0f, 1.0f, -5.0f});
      s->transform().setLocalEulerAngles({0.0f, float(i) * 30.0f, 0.0f});
    }
    kb::SceneObject* loaderObj = world.createObject("LevelLoader");
    auto* loader = &loaderObj->addComponent<LevelLoader>();
    loader->currentPlayer = &hero->transform();
    loader->playerPositionForEachLevel = &starts->transform();
    // The loader gets plain pointers; the fixture keeps ownership. Fewer levels than currentLevel
    // needs leaves the list short, as build(4, 2) does for level 3.
    for (int i = 0; i < levels; ++i) loader->levelsArray.push_back(templates[static_cast<std::size_t>(i)].get());
    world.activate(*hero);
    world.activate(*starts);
    // The loader comes last, once the hero and the start points its fields refer to are active.
    // Faulty data makes build() throw instead of returning it.
    world.activate(*loaderObj);
    return loader;
  }

  kb::World world;
  std::vector<std::unique_ptr<kb::Template>> templates;
  std::vector<kb::SceneObject*> checkpoints;  // each template's checkpoint, as built
  kb::SceneObject* hero = nullptr;
  kb::Behaviour* cam = nullptr;
  kb::SceneObject* starts = nullptr;
};

TEST_F(LevelLoaderTest, LevelThreeStartsAtChildThreeWithOnlyTemplateThree) {
  GameConstants::currentLevel = 3;
  LevelLoader* loader = build(4, 4);
  EXPECT_TRUE(hero->activeSelf());
  EXPECT_TRUE(cam->enabled());
  const glm::vec3 p = hero->transform().localPosition();
  EXPECT_FLOAT_EQ(p.x, 30.0f);
  EXPECT_FLOAT_EQ(p.z, -5.0f);
  EXPECT_NEAR(hero->transform().localEulerAngles().y, 90.0f, 1e-3f);
  ASSERT_NE(loader->level(), nullptr);
  EXPECT_EQ(loader->level()->name(), "Level3");
  // The templates themselves are not in the world, so a hit here would mean that a second level
  // had been copied in.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(world.find("Level" + std::to_string(i)), nullptr);
  EXPECT_EQ(world.find("Level3"), loader->level());
  EXPECT_EQ(loader->level()->transform().position(), glm::vec3(0.0f));
}

TEST_F(LevelLoaderTest, AChallengeUsesLevelZero) {
  GameConstants::isDungeonModeActivated = true;
  GameConstants::currentLevel = 0;
  LevelLoader* loader = build(4, 4);
  // The challenge flag picks no template of its own: level 0 and start point 0, at x = 0, serve
  // here as well.
  EXPECT_EQ(loader->level()->name(), "Level0");
  EXPECT_FLOAT_EQ(hero->transform().localPosition().x, 0.0f);
}

TEST_F(LevelLoaderTest, AMissingStartPointOrTemplateNamesTheField) {
  GameConstants::currentLevel = 3;
  try {
    // Two start points give the indexes 0 and 1, so level 3 finds none; the message has to name
    // both the field and the level.
    build(2, 4);
    FAIL() << "no error";
  } catch (const kb::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("playerPositionForEachLevel"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("level 3"), std::string::npos) << e.what();
  }
}

TEST_F(LevelLoaderTest, AMissingTemplateNamesTheField) {
  GameConstants::currentLevel = 3;
  try {
    build(4, 2);
    FAIL() << "no error";
  } catch (const kb::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("levelsArray"), std::string::npos) << e.what();
  }
}

// With opening cut scenes in the scene, each level needs its entry.
TEST_F(LevelLoaderTest, ALevelWithoutItsCutSceneEntryNamesTheField) {
  GameConstants::currentLevel = 3;
  addCutScenes(2);
  try {
    build(4, 4);
    FAIL() << "no error";
  } catch (const kb::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("cut scene"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("has no cutScenes entry for level 3"), std::string::npos) << e.what();
  }
}

// An empty place in the list is a level without an opening cut scene: it loads.
TEST_F(LevelLoaderTest, AnEmptyCutSceneEntryIsALevelWithoutOne) {
  GameConstants::currentLevel = 1;
  // The list is long enough for level 1, but its place is null: that is a valid level, unlike a
  // place that does not exist.
  addCutScenes(3)->cutScenes[1] = nullptr;
  EXPECT_NO_THROW(build(4, 4));
}

// A level that cannot be won fails at its set-up, naming the template's file and the checkpoint;
// a chained checkpoint that waits switched off still counts.
struct CheckpointCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture anything; they receive
  // the template and its ready-made checkpoint instead.
  void (*change)(kb::Template&, kb::SceneObject* ring);
  bool fails;
};

class LevelLoaderCheckpointTest : public LevelLoaderTest, public ::testing::WithParamInterface<CheckpointCase> {};

TEST_P(LevelLoaderCheckpointTest, ALevelWithoutAReachableCheckpointNamesItsTemplate) {
  GameConstants::currentLevel = 2;
  // The template is altered before build() copies it, and index 2 matches currentLevel; a change
  // to another template would not be noticed.
  GetParam().change(*templates[2], checkpoints[2]);
  try {
    build(4, 4);
    // Reached only if build() did not throw, just as the catch block runs only if it did, so one
    // body serves both outcomes.
    EXPECT_FALSE(GetParam().fails) << "no error";
  } catch (const kb::DataError& e) {
    EXPECT_TRUE(GetParam().fails) << e.what();
    // These templates are made in memory with only a name, so the path in the message is derived
    // from that name.
    EXPECT_NE(std::string(e.what()).find("templates/Level2.json: checkpoint"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelLoaderCheckpointTest,
    ::testing::Values(
        CheckpointCase{"none", [](kb::Template&, kb::SceneObject* ring) { ring->setName("Finish"); }, true},
        CheckpointCase{"solid",
                       [](kb::Template& t, kb::SceneObject* ring) {
                         ring->setName("Finish");
                         // With the original checkpoint renamed, this is the only one left with a
                         // fitting name; it fails because its collider is solid and the hero could
                         // not enter it.
                         LevelLoaderTest::addCheckpoint(t, t.root(), "SolidRing", false);
                       },
                       true},
        CheckpointCase{"chained", [](kb::Template&, kb::SceneObject* ring) { ring->setActive(false); }, false}),
    [](const ::testing::TestParamInfo<CheckpointCase>& i) { return std::string(i.param.what); });

}  // namespace
