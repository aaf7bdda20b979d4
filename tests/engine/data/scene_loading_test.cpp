/*
 * Loads well-formed data and checks the world that results. The tests write scenes, templates or
 * settings into the fixture's folder, install it and look objects up by path. They cover field
 * values and references, templates with changes per instance, a template used as an asset, a
 * background load spread over frames, and the settings file.
 */
#include "engine/data/data_fixture.h"

using namespace kb;
using kbtest::Captain;
using kbtest::Guard;
using kbtest::Mood;

namespace {

struct SceneLoading : kbtest::DataFolder {};

TEST_F(SceneLoading, BuildsObjectsFieldsAndReferences) {
  // Guard1 refers to Guard2, which comes later in the file, so a reference must also work when its
  // target has not been read yet.
  write("scenes/Yard.json", R"({
    "objects": [
      {"name": "Ninja", "tag": "Player", "position": [1, 2, 3],
       "children": [{"name": "Hand", "position": [0, 1, 0]}]},
      {"name": "Wall", "layer": 9, "active": false},
      {"name": "Guard1", "rotation": [0, 90, 0],
       "components": [{"type": "Guard", "rangeDistance": 7.5, "health": 80, "mood": "Angry",
                       "label": "north", "offset": [0, 1, 0], "colour": "#ff800080",
                       "facing": [0, 180, 0], "target": "Ninja", "hand": "Ninja/Hand",
                       "buddy": "Guard2", "patrol": ["Ninja", "./Eyes", null], "pace": [1, 0.5]}],
       "children": [{"name": "Eyes"}]},
      {"name": "Guard2", "components": [{"type": "Captain", "shield": true, "enabled": false}]}
    ]})");
  // Stops the test on a failed load and prints the message; the lookups below would otherwise
  // dereference null.
  ASSERT_EQ(tryLoad("Yard"), "");
  SceneObject* ninja = world.find("Ninja");
  ASSERT_NE(ninja, nullptr);
  EXPECT_EQ(ninja->tag(), "Player");
  EXPECT_EQ(ninja->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(world.find("Wall"), nullptr) << "inactive objects are built but not found";
  Guard* g = world.find("Guard1")->getComponent<Guard>();
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(g->rangeDistance, 7.5f);
  EXPECT_EQ(g->health, 80);
  EXPECT_EQ(g->mood, Mood::Angry);
  EXPECT_EQ(g->label, "north");
  // The colour text is read as red, green, blue, alpha. In "#ff800080" both green and alpha are
  // hex 80, which is 128 of 255.
  EXPECT_NEAR(g->colour.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(g->colour.a, 128.0f / 255.0f, 1e-6f);
  // The rotation is given as Euler degrees: a yaw of 180 turns +z to -z.
  EXPECT_NEAR((g->facing * glm::vec3(0, 0, 1)).z, -1.0f, 1e-5f);
  EXPECT_EQ(g->target, ninja);
  EXPECT_EQ(g->hand, &world.find("Ninja/Hand")->transform());
  Captain* c = world.find("Guard2")->getComponent<Captain>();
  EXPECT_EQ(g->buddy, c) << "a Captain fits a Guard reference";
  EXPECT_FALSE(c->enabled());
  EXPECT_TRUE(c->shield);
  ASSERT_EQ(g->patrol.size(), 3u);
  // A path that starts with "./" begins at the object that holds the component, here Guard1. The
  // null entry keeps its place in the list, hence the size of 3.
  EXPECT_EQ(g->patrol[1], world.find("Guard1/Eyes"));
  EXPECT_EQ(g->patrol[2], nullptr);
  EXPECT_EQ(g->pace, (std::vector<float>{1.0f, 0.5f}));
}

TEST_F(SceneLoading, TemplateInstancesWithOverrides) {
  // Both the root and the nested Hand carry a Guard, so the checks can tell which of the two a
  // change reached.
  write("templates/Soldier.json", R"({
    "tag": "Enemy",
    "components": [{"type": "Guard", "health": 100, "hand": "./Arm/Hand"}],
    "children": [{"name": "Arm", "children": [{"name": "Hand", "components": [{"type": "Guard", "health": 5}]}]}]
  })");
  write("scenes/Yard.json", R"({"objects": [
    {"template": "Soldier", "name": "A", "position": [5, 0, 0], "components": [{"type": "Guard", "health": 60}]},
    {"template": "Soldier", "name": "B",
     "overrides": [{"path": "Arm/Hand", "components": [{"type": "Guard", "health": 1}]}]}
  ]})");
  ASSERT_EQ(tryLoad("Yard"), "");
  Guard* a = world.find("A")->getComponent<Guard>();
  Guard* b = world.find("B")->getComponent<Guard>();
  EXPECT_EQ(world.find("A")->tag(), "Enemy");
  EXPECT_EQ(a->health, 60) << "instance components merge into the template's";
  // B's override names only Arm/Hand, so the Guard on its root keeps the template's 100.
  EXPECT_EQ(b->health, 100);
  EXPECT_EQ(a->getComponent<Guard>(), a);
  EXPECT_EQ(a->hand, &world.find("A/Arm/Hand")->transform()) << "template references point into each copy";
  EXPECT_EQ(world.find("B/Arm/Hand")->getComponent<Guard>()->health, 1);
  // The override on B must not leak into the template or into A's copy.
  EXPECT_EQ(world.find("A/Arm/Hand")->getComponent<Guard>()->health, 5);
  // The instance's Guard is merged into the template's by type, not added as a second one.
  EXPECT_EQ(world.find("A")->getComponents<Guard>().size(), 1u);
}

TEST_F(SceneLoading, TemplateAssetInstantiatedTwice) {
  write("templates/Arrow.json", R"({"components": [{"type": "Guard", "label": "arrow"}]})");
  install();
  const Template* t = world.assets().get<Template>("Arrow");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->root()->name(), "Arrow") << "the root takes the template's name";
  // The glm constructor takes w first, so (1, 0, 0, 0) is the identity rotation.
  SceneObject* one = world.instantiate(*t, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  SceneObject* two = world.instantiate(*t, {0, 0, 1}, glm::quat(1, 0, 0, 0));
  EXPECT_NE(one, two);
  EXPECT_EQ(two->getComponent<Guard>()->label, "arrow");
}

TEST_F(SceneLoading, BuildOrderAndBackgroundLoad) {
  write("scenes/scenes.json", R"({"scenes": ["First", "Second"]})");
  write("scenes/First.json", R"({"objects": [{"name": "One"}]})");
  write("scenes/Second.json", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
  install();
  world.scenes().loadNow("First");
  // Indices follow the order in scenes.json and start at 0.
  EXPECT_EQ(world.scenes().buildIndexOf("Second"), 1);
  auto op = world.scenes().loadSceneAsync("Second");
  int frames = 0;
  float last = 0.0f;
  // The cap of 20 frames ends the test even if the load never finishes.
  while (!op->isDone && frames < 20) {
    world.frame(1.0f / 60);
    // Progress may stand still between frames but must not fall.
    EXPECT_GE(op->progress, last);
    last = op->progress;
    ++frames;
  }
  // The count is 1 + 3 + 1 and depends on the number of objects in Second.json, so adding one
  // there changes it.
  EXPECT_EQ(frames, 5) << "read, three objects, then activation";
  EXPECT_NE(world.find("C"), nullptr);
  // The background load replaces the scene that was open, so First's object is gone.
  EXPECT_EQ(world.find("One"), nullptr);
}

TEST_F(SceneLoading, SettingsFileFillsSettings) {
  write("settings.json", R"({"videoName": "title", "adsTestMode": true, "bannerDelay": 10})");
  install();
  // Settings are reached through a shared instance and not through the world, so what the file
  // fills is not tied to this fixture.
  EXPECT_EQ(Settings::instance().get("videoName"), "title");
  EXPECT_TRUE(Settings::instance().getBool("adsTestMode"));
  EXPECT_EQ(Settings::instance().getInt("bannerDelay"), 10);
}

}  // namespace
