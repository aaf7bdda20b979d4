#include "state/level_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/template.h"
#include "engine/core/world.h"
#include "state/game_constants.h"
#include "state/level.h"

namespace {

// Stands in for the hero camera, found by its registered name.
struct FollowCam : kb::Behaviour {};

class LevelLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConstants::resetToInitialValues();
    kb::TypeRegistry& reg = kb::TypeRegistry::instance();
    registerLevelTypes(reg);
    if (!reg.find("HeroCamera")) reg.add<FollowCam>("HeroCamera");
    for (int i = 0; i < 4; ++i) {
      auto t = std::make_unique<kb::Template>();
      t->createObject("Level" + std::to_string(i));
      templates.push_back(std::move(t));
    }
  }

  // Builds the gameplay scene's objects the way scene data does: a pending tree, then activation.
  LevelLoader* build(int startPoints, int levels) {
    hero = world.createObject("Ninja");
    hero->setActive(false);
    kb::SceneObject* camObj = world.createObject("Camera", hero);
    cam = &camObj->addComponent<FollowCam>();
    cam->setEnabled(false);
    starts = world.createObject("StartPoints");
    for (int i = 0; i < startPoints; ++i) {
      kb::SceneObject* s = world.createObject("Start" + std::to_string(i), starts);
      s->transform().setLocalPosition({float(i) * 10.0f, 1.0f, -5.0f});
      s->transform().setLocalEulerAngles({0.0f, float(i) * 30.0f, 0.0f});
    }
    kb::SceneObject* loaderObj = world.createObject("LevelLoader");
    auto* loader = &loaderObj->addComponent<LevelLoader>();
    loader->currentPlayer = &hero->transform();
    loader->playerPositionForEachLevel = &starts->transform();
    for (int i = 0; i < levels; ++i) loader->levelsArray.push_back(templates[static_cast<std::size_t>(i)].get());
    world.activate(*hero);
    world.activate(*starts);
    world.activate(*loaderObj);
    return loader;
  }

  kb::World world;
  std::vector<std::unique_ptr<kb::Template>> templates;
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
  for (int i = 0; i < 3; ++i) EXPECT_EQ(world.find("Level" + std::to_string(i)), nullptr);
  EXPECT_EQ(world.find("Level3"), loader->level());
  EXPECT_EQ(loader->level()->transform().position(), glm::vec3(0.0f));
}

TEST_F(LevelLoaderTest, AChallengeUsesLevelZero) {
  GameConstants::isDungeonModeActivated = true;
  GameConstants::currentLevel = 0;
  LevelLoader* loader = build(4, 4);
  EXPECT_EQ(loader->level()->name(), "Level0");
  EXPECT_FLOAT_EQ(hero->transform().localPosition().x, 0.0f);
}

TEST_F(LevelLoaderTest, AMissingStartPointOrTemplateNamesTheField) {
  GameConstants::currentLevel = 3;
  try {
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

}  // namespace
