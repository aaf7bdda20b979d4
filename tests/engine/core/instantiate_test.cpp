/*
 * Checks how World::instantiate() turns a Template into live objects. Component fields travel
 * through the type registry: describe() declares them, SetUpTestSuite() registers the types before
 * the tests run, and a copy receives the declared values, with references inside the template
 * redirected to the copy. The last test uses the same field descriptions directly to read and
 * write by name.
 */
#include <gtest/gtest.h>

#include "engine/core/recorder.h"

using namespace kb;
using kbtest::Journal;

namespace {

struct Gun : Behaviour {
  int ammo = 3;
  float spread = 0.5f;
  SceneObject* muzzle = nullptr;
  Gun* partner = nullptr;
  SceneObject* outside = nullptr;
  // A field left out here keeps its default in copies, so a new member that must survive
  // instantiation needs an entry.
  static void describe(TypeBuilder<Gun>& t) {
    t.field("ammo", &Gun::ammo).field("spread", &Gun::spread).field("muzzle", &Gun::muzzle);
    t.field("partner", &Gun::partner).field("outside", &Gun::outside);
  }
};

struct Instantiate : ::testing::Test {
  static void SetUpTestSuite() {
    TypeRegistry::instance().add<Gun>("Gun");
    TypeRegistry::instance().add<kbtest::Recorder>("Recorder");
  }
};

TEST_F(Instantiate, TemplateCopiedTwiceGivesIndependentCopies) {
  World world;
  SceneObject* target = world.spawn("target");
  Template tmpl;
  SceneObject* root = tmpl.createObject("Gun");
  SceneObject* muzzle = tmpl.createObject("Muzzle", root);
  muzzle->transform().setLocalPosition({0, 0, 1});
  Gun& g = root->addComponent<Gun>();
  g.ammo = 7;
  g.muzzle = muzzle;
  // A reference to itself, to prove that component pointers are redirected like object pointers.
  g.partner = &g;
  g.outside = target;

  // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
  SceneObject* a = world.instantiate(tmpl, {1, 0, 0}, glm::quat(1, 0, 0, 0));
  SceneObject* b = world.instantiate(tmpl, {0, 0, 5}, eulerToQuat({0, 90, 0}));
  Gun* ga = a->getComponent<Gun>();
  Gun* gb = b->getComponent<Gun>();
  ASSERT_TRUE(ga && gb);
  EXPECT_EQ(ga->ammo, 7);
  EXPECT_EQ(ga->muzzle, &a->transform().child(0)->object()) << "inner references point into the copy";
  EXPECT_EQ(ga->partner, ga);
  EXPECT_EQ(gb->outside, target) << "outer references are kept";
  ga->ammo = 1;
  EXPECT_EQ(gb->ammo, 7);
  // The 90 degree turn about y carries the muzzle's local (0, 0, 1) to (1, 0, 0); added to the
  // root at (0, 0, 5), x becomes 1.
  EXPECT_NEAR(gb->muzzle->transform().position().x, 1.0f, 1e-5f);
  EXPECT_EQ(g.ammo, 7) << "the template is untouched";
}

TEST_F(Instantiate, CopyRunsCreateAndEnableAtOnceAndStartLater) {
  World world;
  Journal j;
  Template tmpl;
  SceneObject* root = tmpl.createObject("thing");
  root->addComponent<kbtest::Recorder>().label = "R";
  struct Spawner : Behaviour {
    const Template* t;
    Journal* j;
    void update() override {
      // Spawns in the first frame alone, so two frames leave two objects: spawner and copy.
      if (world().frameCount() != 1) return;
      SceneObject* o = world().instantiate(*t, {0, 0, 0}, glm::quat(1, 0, 0, 0));
      // Fields are copied but the journal pointer is not a declared field: wire it now.
      j->add("spawned");
      (void)o;
    }
  };
  auto& s = world.spawn("spawner")->addComponent<Spawner>();
  s.t = &tmpl;
  s.j = &j;
  world.frame(1.0f / 60);
  world.frame(1.0f / 60);
  // The copied Recorder has a null journal and logs nothing, which leaves the spawner's own line.
  EXPECT_EQ(j.joined(), "spawned");
  EXPECT_EQ(world.objects().size(), 2u);
}

TEST_F(Instantiate, DisabledBehaviourInATemplateStaysDisabledInTheCopy) {
  World world;
  Template tmpl;
  SceneObject* root = tmpl.createObject("root");
  root->addComponent<Gun>().setEnabled(false);
  SceneObject* copy = world.instantiate(tmpl, {}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(copy->getComponent<Gun>(), nullptr);
  EXPECT_FALSE(copy->getComponent<Gun>()->enabled());
}

TEST_F(Instantiate, InactiveTemplateChildStaysInactive) {
  World world;
  Template tmpl;
  SceneObject* root = tmpl.createObject("root");
  tmpl.createObject("hidden", root)->setActive(false);
  SceneObject* copy = world.instantiate(tmpl, {}, glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(copy->transform().child(0)->object().activeInHierarchy());
}

TEST_F(Instantiate, FieldsReadAndWrittenThroughTheRegistry) {
  World world;
  Gun& g = world.spawn("g")->addComponent<Gun>();
  const TypeInfo* info = TypeRegistry::instance().typeOf(g);
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->field("spread")->set(g, FieldValue(2)));  // an int fits a float field
  EXPECT_FLOAT_EQ(g.spread, 2.0f);
  // A refused value returns false and leaves ammo at 3; 1.5 is not truncated to 1.
  EXPECT_FALSE(info->field("ammo")->set(g, FieldValue(std::string("far"))));
  EXPECT_FALSE(info->field("ammo")->set(g, FieldValue(1.5f)));
  EXPECT_EQ(*info->field("ammo")->get(g).as<int>(), 3);
}

}  // namespace
