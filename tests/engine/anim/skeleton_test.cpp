/*
 * Checks that a rig written as JSON becomes a tree of bone objects, and that a faulty rig is
 * refused with an exact message. One test follows the whole path: parse the text, hand the rig to
 * the world's assets, point a Skeleton at it, activate the object, then find the bones by name and
 * compare them with the JSON. The other stops at the parser and needs no world.
 */
#include "engine/anim/skeleton.h"

#include "anim_fixture.h"
#include "engine/core/type_registry.h"

namespace kb::test {
namespace {

const char* kRig = R"({"kind":"guard_armed","scale":1.2,"boneLayer":8,"palette":[[1,0,0,1],[0,0,1,1]],
  "bones":[{"name":"hips","position":[0,1,0],"shape":{"kind":"box","size":[0.3,0.2,0.2],"colour":1},"mass":10},
           {"name":"head","parent":"hips","position":[0,0.6,0],"shape":{"kind":"sphere","size":[0.12,0,0]},
            "limits":{"min":[-40,-70,-30],"max":[40,70,30]}}],
  "accessories":[{"name":"helmet","bone":"head","shape":{"kind":"sphere","size":[0.14,0,0],"offset":[0,0.05,0],"colour":1}}]})";

TEST(Skeleton, BuildsBonesWithShapesColoursAndLayerBelowAScaledArmature) {
  registerAnimTypes(TypeRegistry::instance());
  World w;
  installAnimation(w);
  auto rig = Rig::parse(kRig, "rig.json");
  rig->setName("g");
  // The rig is moved into the assets here, so from now on only the returned pointer may be used.
  const Rig* r = static_cast<const Rig*>(w.assets().add(Rig::kAssetKind, std::move(rig)));
  SceneObject* o = w.createObject("Guard");
  o->addComponent<Skeleton>().rig = r;
  w.activate(*o);
  Transform* head = o->transform().findDeep("head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->object().layer(), 8);
  // The head sits 0.6 above hips that are at height 1, and the rig scale multiplies the sum: 1.6 *
  // 1.2 = 1.92.
  EXPECT_NEAR(head->position().y, 1.6f * 1.2f, 1e-4f);
  const Bone* hb = head->object().getComponent<Bone>();
  EXPECT_EQ(hb->shape, BoneShape::Sphere);
  // The head's shape gives no colour, so it gets palette slot 0; the hips ask for slot 1.
  EXPECT_EQ(hb->colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(hb->limitMax, glm::vec3(40, 70, 30));
  const Bone* hips = o->transform().findDeep("hips")->object().getComponent<Bone>();
  EXPECT_EQ(hips->colour, glm::vec4(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(hips->mass, 10.0f);
  Transform* helmet = o->transform().findDeep("helmet");
  ASSERT_NE(helmet, nullptr);
  EXPECT_TRUE(helmet->object().getComponent<Bone>()->isAccessory);
  EXPECT_EQ(helmet->parent(), head);
  EXPECT_EQ(o->getComponent<Skeleton>()->bone("head"), head);
  // A copy of the built character keeps one set of bones.
  SceneObject* copy = w.instantiate(*o, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  // Hips, head and helmet make three; building the rig again on top of the copied bones would give
  // six.
  EXPECT_EQ(copy->getComponentsInChildren<Bone>().size(), 3u);
}

TEST(Skeleton, RigFaultsNameTheField) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"kind":"k","palette":[],"bones":[{"name":"a","parent":"b","position":[0,0,0]}]})",
       "r.json: bones[0].parent: no earlier bone named 'b'"},
      {R"({"kind":"k","palette":[[1,1,1,1]],"bones":[{"name":"a","position":[0,0,0],"shape":{"kind":"cone"}}]})",
       "r.json: bones[0].shape.kind: expected capsule, box, sphere or none, got 'cone'"},
      {R"({"kind":"k","palette":[[1,1,1,1]],"bones":[{"name":"a","position":[0,0,0],"shape":{"kind":"box","colour":3}}]})",
       "r.json: bones[0].shape.colour: no palette slot 3"},
      {R"({"kind":"k","palette":[],"bones":[{"name":"a","position":[0,0]}]})",
       "r.json: bones[0].position: expected 3 numbers"},
  };
  for (const auto& [text, expected] : cases) {
    try {
      Rig::parse(text, "r.json");
      // Reached only when the parser accepts the faulty text, which would otherwise pass
      // unnoticed.
      ADD_FAILURE() << text;
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
}

}  // namespace
}  // namespace kb::test
