// No level lets the hero fall for ever: every edge of the walkable ground, and of the tops of what
// he can climb onto from it, has something below it (ground, water, a lower roof) above the
// level's fall floor; and the floor is there under every level.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "state/fall_floor.h"
#include "state/game_constants.h"
#include "support/level_world.h"

namespace {

// How far past a mesh edge the hero's feet can get: the mesh keeps the guards' radius (0.4 m, and
// up to half a metre more where its cells fall) from every edge, and the hero walks on until his
// middle is past it.
constexpr float kStepOut = 1.4f;
// Past the edge of a top, whose place is exact.
constexpr float kStepOffTop = 0.5f;
// The highest top the hero reaches from the ground with a jump (he rises about 0.8 m), and a
// little less than his body's radius (0.35 m): where a sphere of it passes, he squeezes through.
constexpr float kJumpReach = 1.6f;
constexpr float kBody = 0.3f;
// How far beyond an edge the flood looks for more ground: over a low obstacle, through a passage
// narrower than the mesh's margin lets it through, off a wall top.
constexpr float kLookAcross[] = {1.0f, 2.0f, 3.0f, 4.5f};

class LevelEdges : public kbtest::LevelWorld, public ::testing::WithParamInterface<int> {
 protected:
  void load(int level) {
    GameConstants::currentLevel = level;
    w.scenes().loadNow("GamePlay");
    root = w.find("Level" + std::to_string(level));
    physics = kb::PhysicsWorld::of(w);
  }
  // Static geometry only: the guards, the hero and the pick-ups are no ground to land on.
  bool groundBelow(const glm::vec3& p, float floor) const {
    const float from = p.y + 2.0f;
    return physics->raycast({p.x, from, p.z}, {0, -1, 0}, from - floor, kb::PhysicsWorld::kAllLayers, onlyStatic)
        .has_value();
  }
  static void staticColliders(kb::SceneObject& o, std::vector<kb::Collider*>& out) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
      if (auto* col = dynamic_cast<kb::Collider*>(c.get());
          col && col->enabled() && !col->isTrigger() && !col->attachedRigidBody())
        out.push_back(col);
    for (kb::Transform* child : o.transform().children()) staticColliders(child->object(), out);
  }

  // The parts of the mesh the hero gets to from his start: walking, jumping over what is lower
  // than his jump, dropping from any height, and climbing what is made for it.
  std::set<int> reachable(const std::vector<kb::NavEdge>& edges, const std::vector<kb::Collider*>& colliders) const {
    std::set<int> reached;
    const std::optional<int> home = nav->mesh()->islandNear(w.find("Ninja")->transform().position());
    if (!home) return reached;
    reached.insert(*home);
    auto islandAround = [&](const glm::vec3& p, const glm::vec3& box) { return nav->mesh()->islandNear(p, box); };
    for (bool grew = true; grew;) {
      grew = false;
      for (const kb::Collider* c : colliders) {
        if (c->object().name().rfind("climb", 0) != 0) continue;
        const kb::Bounds b = c->bounds();
        // The holds may start well above the ground he climbs from.
        const glm::vec2 reach(b.extents.x + 2.0f, b.extents.z + 2.0f);
        const std::optional<int> foot =
            islandAround({b.center.x, b.min().y - 2.0f, b.center.z}, {reach.x, 2.5f, reach.y});
        const std::optional<int> top = islandAround({b.center.x, b.max().y, b.center.z}, {reach.x, 1.0f, reach.y});
        if (foot && top && reached.count(*foot) && reached.insert(*top).second) grew = true;
      }
      for (const kb::NavEdge& e : edges) {
        if (!reached.count(e.island)) continue;
        forSamples(e, [&](const glm::vec3& p) {
          for (float d : kLookAcross) {
            const glm::vec3 q = p + e.outward * d;
            // Ground there, from his jump's height above down to 60 m below, straight below q.
            const glm::vec3 box(0.3f, (kJumpReach + 60.0f) * 0.5f, 0.3f);
            const std::optional<glm::vec3> land =
                nav->mesh()->nearestPoint(q + glm::vec3(0.0f, (kJumpReach - 60.0f) * 0.5f, 0.0f), box);
            if (!land || glm::distance(glm::vec2(land->x, land->z), glm::vec2(q.x, q.z)) > 0.35f) continue;
            // Over nothing higher than his jump on the way, and nothing between there and the ground.
            const glm::vec3 over(land->x, std::max(p.y, land->y) + kJumpReach, land->z);
            const glm::vec3 from = p + glm::vec3(0.0f, kJumpReach, 0.0f);
            if (physics->sphereCast(from, kBody, over - from, glm::distance(over, from)) ||
                physics->linecast(over, *land + glm::vec3(0.0f, 0.2f, 0.0f), kb::PhysicsWorld::kAllLayers, onlyStatic))
              continue;
            const std::optional<int> there = nav->mesh()->islandNear(*land, {0.1f, 0.3f, 0.1f});
            if (there && reached.insert(*there).second) grew = true;
          }
        });
      }
    }
    return reached;
  }
  template <class Fn>
  static void forSamples(const kb::NavEdge& e, Fn fn) {
    const int samples = std::max(1, static_cast<int>(std::ceil(glm::distance(e.a, e.b))));
    for (int i = 0; i <= samples; ++i) fn(glm::mix(e.a, e.b, static_cast<float>(i) / static_cast<float>(samples)));
  }
  static bool onlyStatic(const kb::Collider& c) { return c.attachedRigidBody() == nullptr; }

  kb::SceneObject* root = nullptr;
  kb::PhysicsWorld* physics = nullptr;
};

TEST_P(LevelEdges, EveryEdgeTheHeroCanReachHasGroundBelowIt) {
  load(GetParam());
  ASSERT_NE(root, nullptr);
  ASSERT_NE(physics, nullptr);
  const FallFloor* floor = root->getComponent<FallFloor>();
  ASSERT_NE(floor, nullptr) << "the level has a floor";
  ASSERT_NE(nav->mesh(), nullptr);
  std::ostringstream open;
  int openCount = 0;
  auto probe = [&](const glm::vec3& p, const char* what) {
    if (groundBelow(p, floor->height)) return;
    if (++openCount <= 12) open << "  " << what << " at (" << p.x << ", " << p.y << ", " << p.z << ")\n";
  };
  // The walkable ground: every open edge of the mesh, a sample a metre, stepped out past it.
  const std::vector<kb::NavEdge> edges = nav->mesh()->openEdges();
  ASSERT_FALSE(edges.empty());
  std::vector<kb::Collider*> colliders;
  staticColliders(*root, colliders);
  const std::set<int> reached = reachable(edges, colliders);
  for (const kb::NavEdge& e : edges)
    if (reached.count(e.island))
      forSamples(e, [&](const glm::vec3& p) { probe(p + e.outward * kStepOut, "ground edge"); });
  // What stands on that ground low enough to be jumped onto: the edges of its top.
  for (kb::Collider* c : colliders) {
    const kb::Bounds b = c->bounds();
    const glm::vec3 lo = b.min(), hi = b.max();
    const glm::vec3 mid((lo.x + hi.x) * 0.5f, hi.y, (lo.z + hi.z) * 0.5f);
    const std::optional<glm::vec3> foot =
        nav->mesh()->nearestPoint(mid, {(hi.x - lo.x) * 0.5f + 1.5f, 3.0f, (hi.z - lo.z) * 0.5f + 1.5f});
    if (!foot || hi.y - foot->y > kJumpReach || hi.y - foot->y < 0.3f) continue;
    const std::optional<int> island = nav->mesh()->islandNear(*foot, {0.5f, 0.5f, 0.5f});
    if (!island || !reached.count(*island)) continue;
    for (float s = 0.0f; s <= 1.0f; s += 0.25f) {
      probe({glm::mix(lo.x, hi.x, s), hi.y, lo.z - kStepOffTop}, "top's edge");
      probe({glm::mix(lo.x, hi.x, s), hi.y, hi.z + kStepOffTop}, "top's edge");
      probe({lo.x - kStepOffTop, hi.y, glm::mix(lo.z, hi.z, s)}, "top's edge");
      probe({hi.x + kStepOffTop, hi.y, glm::mix(lo.z, hi.z, s)}, "top's edge");
    }
  }
  EXPECT_EQ(openCount, 0) << openCount << " places over nothing, the first:\n" << open.str();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelEdges, ::testing::Range(0, 9),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

}  // namespace
