#include <gtest/gtest.h>

#include "engine/core/world.h"

using namespace kb;

namespace {

struct Marker : Behaviour {};
struct SubMarker : Marker {};
struct Other : Component {};

std::vector<std::string> namesOf(const std::vector<Marker*>& found) {
  std::vector<std::string> out;
  for (Marker* m : found) out.push_back(m->object().name());
  return out;
}

}  // namespace

// The type scan is kept between calls; every change of what it answers must show at once, since
// the interface asks for its canvases every frame and a stale pointer would be a freed widget.
TEST(FindObjectsOfType, FollowsEveryChangeOfTheWorldsStructure) {
  World world;
  SceneObject* a = world.spawn("a");
  a->addComponent<Marker>();
  SceneObject* b = world.spawn("b");
  b->addComponent<Other>();
  EXPECT_EQ(namesOf(world.findObjectsOfType<Marker>()), (std::vector<std::string>{"a"}));

  b->addComponent<SubMarker>();  // a derived type counts, on an object already scanned
  EXPECT_EQ(namesOf(world.findObjectsOfType<Marker>()), (std::vector<std::string>{"a", "b"}));

  a->setActive(false);
  EXPECT_EQ(namesOf(world.findObjectsOfType<Marker>()), (std::vector<std::string>{"b"}));
  a->setActive(true);
  EXPECT_EQ(namesOf(world.findObjectsOfType<Marker>()), (std::vector<std::string>{"a", "b"}));

  SceneObject* child = world.createObject("child", a);  // pending: not live yet
  child->addComponent<Marker>();
  EXPECT_EQ(world.findObjectsOfType<Marker>().size(), 2u);
  world.activate(*child);
  EXPECT_EQ(namesOf(world.findObjectsOfType<Marker>()), (std::vector<std::string>{"a", "b", "child"}));

  a->setActive(false);  // the parent hides its child too
  EXPECT_EQ(namesOf(world.findObjectsOfType<Marker>()), (std::vector<std::string>{"b"}));
  a->setActive(true);

  world.destroy(b->getComponent<Marker>());  // gone at once, freed at the end of the frame
  EXPECT_EQ(namesOf(world.findObjectsOfType<Marker>()), (std::vector<std::string>{"a", "child"}));
  world.destroy(a);
  world.flushDestroyed();
  EXPECT_TRUE(world.findObjectsOfType<Marker>().empty());
  EXPECT_EQ(world.findObjectsOfType<Other>().size(), 1u);
}
