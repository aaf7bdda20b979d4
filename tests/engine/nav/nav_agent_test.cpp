// Agents: arriving around an obstacle, passing each other, off-mesh and unreachable goals,
// disabling, and idle agents that others avoid.
#include <algorithm>

#include "engine/nav/nav_fixture.h"

namespace kbtest {
namespace {

// The wall's footprint from the fixture, 1 m by 16 m around the origin. Height is ignored.
bool insideWall(const glm::vec3& p) { return std::abs(p.x) < 0.5f && std::abs(p.z) < 8.0f; }

// The wall blocks the straight 10 m line, so the shortest way round one of its ends at z = 8 or -8
// is 2 * sqrt(25 + 64), about 18.9 m. That is why more than 18 is expected even before a frame has
// run: setDestination already finds the path.
TEST_F(NavTest, AgentReachesADestinationAroundTheWall) {
  kb::NavSystem::build(w);
  kb::NavAgent& a = agent("guard", {-5, 0, 0});
  a.stoppingDistance = 1.5f;
  ASSERT_TRUE(a.setDestination({5, 0, 0}));
  EXPECT_TRUE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), kb::NavPathStatus::Complete);
  const float first = a.remainingDistance();
  EXPECT_GT(first, 18.0f) << "known at once, along the way round";
  float last = first;
  int rises = 0;
  bool crossed = false;
  // The condition is called after every frame, so it also serves to watch the whole journey.
  // Growth of up to 0.05 m between two frames is tolerated as noise.
  const bool arrived = runUntil(15, [&] {
    const float r = a.remainingDistance();
    if (r > last + 0.05f) ++rises;
    last = r;
    crossed |= insideWall(a.transform().position());
    return r <= a.stoppingDistance;
  });
  ASSERT_TRUE(arrived) << "remaining " << a.remainingDistance();
  EXPECT_EQ(rises, 0) << "the remaining distance only shrinks";
  EXPECT_FALSE(crossed);
  EXPECT_LE(glm::distance(a.transform().position(), glm::vec3(5, 0, 0)), 1.6f);
  // The agent halts short of the goal, so the remaining distance stays above zero. Callers must
  // compare it with stoppingDistance and not wait for zero.
  EXPECT_GT(a.remainingDistance(), 0.0f);
  // It stays there, still within its stopping distance.
  const glm::vec3 at = a.transform().position();
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_LT(glm::distance(at, a.transform().position()), 0.05f);
  EXPECT_LE(a.remainingDistance(), a.stoppingDistance);
}

TEST_F(NavTest, AgentWithoutStoppingDistanceEndsExactlyOnItsGoal) {
  kb::NavAgent& a = agent("walker", {-10, 0, -10});
  ASSERT_TRUE(a.setDestination({-6, 0, -12}));  // builds the mesh on demand
  ASSERT_NE(nav.mesh(), nullptr);
  ASSERT_TRUE(runUntil(10, [&] { return a.remainingDistance() <= 0.0f; }));
  EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(-6, 0, -12)), 0.15f);
  // The way leads along (4, 0, -2), so a fully turned agent would have a forward x of about 0.89.
  EXPECT_GT(a.transform().forward().x, 0.5f) << "turned towards its motion";
}

// Both walk the same line at z = 10, beyond the wall's end at 8, in opposite directions. Without
// avoidance they would meet head on.
TEST_F(NavTest, TwoAgentsPassEachOther) {
  kb::NavSystem::build(w);
  kb::NavAgent& a = agent("a", {-8, 0, 10});
  kb::NavAgent& b = agent("b", {8, 0, 10});
  ASSERT_TRUE(a.setDestination({8, 0, 10}));
  ASSERT_TRUE(b.setDestination({-8, 0, 10}));
  // Starts far above any real distance, so the first frame's value replaces it.
  float closest = 1e9f;
  const bool done = runUntil(20, [&] {
    closest = std::min(closest, glm::distance(a.transform().position(), b.transform().position()));
    return a.remainingDistance() <= 0.0f && b.remainingDistance() <= 0.0f;
  });
  EXPECT_TRUE(done);
  EXPECT_GT(closest, 0.7f) << "they made way for each other";
  EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(8, 0, 10)), 0.15f);
  EXPECT_LT(glm::distance(b.transform().position(), glm::vec3(-8, 0, 10)), 0.15f);
}

TEST_F(NavTest, IdleAgentHoldsItsObjectsPlaceAndIsAvoided) {
  kb::NavSystem::build(w);
  kb::NavAgent& idle = agent("hero", {3, 0, -11});
  kb::NavAgent& a = agent("civilian", {-3, 0, -11});
  // One frame lets the agents join the mesh before isOnNavMesh is asked.
  frame();
  ASSERT_TRUE(idle.isOnNavMesh());
  // The straight line from x = -3 to 9 runs right through the hero at x = 3, so the civilian has
  // to step aside.
  ASSERT_TRUE(a.setDestination({9, 0, -11}));
  float closest = 1e9f;
  const glm::vec3 start = idle.transform().position();
  runUntil(10, [&] {
    closest = std::min(closest, glm::distance(a.transform().position(), idle.transform().position()));
    return a.remainingDistance() <= 0.0f;
  });
  EXPECT_LE(a.remainingDistance(), 0.0f);
  EXPECT_GT(closest, 0.7f);
  // Compared exactly, because even a tiny correction by the crowd would fight with whatever else
  // moves the object.
  EXPECT_EQ(idle.transform().position(), start) << "an idle agent never moves its object";
  // Moved by something else (the hero's body), the idle agent goes along.
  idle.transform().setPosition({6, 0, -11});
  frame();
  EXPECT_EQ(idle.transform().position(), glm::vec3(6, 0, -11));
}

// The goal lies 5 m past the floor's edge at z = 15 and 6 m up. destination() returns the point on
// the mesh that was chosen instead, a little inside the edge because the mesh keeps clear of it.
TEST_F(NavTest, OffMeshDestinationGoesToTheNearestMeshPoint) {
  kb::NavSystem::build(w);
  kb::NavAgent& a = agent("a", {-5, 0, 5});
  ASSERT_TRUE(a.setDestination({-5, 6, 20}));  // beyond the floor's edge, in the air
  const glm::vec3 d = a.destination();
  EXPECT_NEAR(d.x, -5.0f, 0.3f);
  EXPECT_GT(d.z, 13.5f);
  EXPECT_LE(d.z, 15.0f);
  EXPECT_NEAR(d.y, 0.0f, 0.2f);
  EXPECT_TRUE(runUntil(10, [&] { return a.remainingDistance() <= 0.0f; }));
  // A refused destination returns false and leaves the earlier path in place, so callers have to
  // look at the result to notice.
  EXPECT_FALSE(a.setDestination({500, 0, 500})) << "nothing anywhere near";
  EXPECT_TRUE(a.hasPath()) << "the last destination stands";
}

// Four walls close off a pen around the goal. setDestination still returns true, and only the
// Partial status tells that the path ends outside. The walls must exist before the build, since
// the mesh is made from the colliders found then.
TEST_F(NavTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
  surface("penN", {10, 1, 14}, {6, 2, 0.5f}, false);
  surface("penS", {10, 1, 8}, {6, 2, 0.5f}, false);
  surface("penE", {13, 1, 11}, {0.5f, 2, 6.5f}, false);
  surface("penW", {7, 1, 11}, {0.5f, 2, 6.5f}, false);
  kb::NavSystem::build(w);
  kb::NavAgent& a = agent("a", {-5, 0, -5});
  a.stoppingDistance = 0.5f;
  ASSERT_TRUE(a.setDestination({10, 0, 11}));
  EXPECT_EQ(a.pathStatus(), kb::NavPathStatus::Partial);
  EXPECT_TRUE(runUntil(20, [&] { return a.remainingDistance() <= a.stoppingDistance; }));
  const glm::vec3 p = a.transform().position();
  // The path may end up to 4.1 m from the goal, and the agent may halt another 0.5 m before that
  // end, its stopping distance.
  EXPECT_LT(glm::distance(p, glm::vec3(10, 0, 11)), 4.1f + 0.5f);
  EXPECT_FALSE(p.x > 7.25f && p.x < 12.75f && p.z > 8.25f && p.z < 13.75f);
}

// Disabling drops both the place in the crowd and the path, and destinations are refused
// meanwhile. After enabling, a new destination is accepted at once, without a frame in between.
TEST_F(NavTest, DisabledAgentLeavesTheCrowdAndStops) {
  kb::NavSystem::build(w);
  kb::NavAgent& a = agent("a", {-10, 0, 12});
  ASSERT_TRUE(a.setDestination({10, 0, 12}));
  for (int i = 0; i < 30; ++i) frame();
  const glm::vec3 at = a.transform().position();
  EXPECT_GT(at.x, -10.0f + 0.5f);
  a.setEnabled(false);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_FALSE(a.hasPath());
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(a.transform().position(), at);
  EXPECT_FALSE(a.setDestination({10, 0, 12}));
  a.setEnabled(true);
  ASSERT_TRUE(a.setDestination({10, 0, 12}));
  EXPECT_TRUE(runUntil(15, [&] { return a.remainingDistance() <= 0.0f; }));
}

TEST_F(NavTest, WarpAndStop) {
  kb::NavSystem::build(w);
  kb::NavAgent& a = agent("a", {-10, 0, 12});
  // With no offset the object's height equals that of the mesh, so the warp from y = 3 must end
  // near 0.
  a.baseOffset = 0.0f;
  ASSERT_TRUE(a.warp({6, 3, -6}));
  EXPECT_NEAR(a.transform().position().x, 6.0f, 1e-3f);
  EXPECT_NEAR(a.transform().position().y, 0.0f, 0.2f);
  ASSERT_TRUE(a.setDestination({12, 0, -6}));
  for (int i = 0; i < 20; ++i) frame();
  a.stop();
  EXPECT_FALSE(a.hasPath());
  // Without a path the remaining distance is zero, the same as after arriving. Code that waits for
  // zero should also know whether there was a path.
  EXPECT_EQ(a.remainingDistance(), 0.0f);
  const glm::vec3 at = a.transform().position();
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(a.transform().position(), at);
  // Unlike stop(), zero speed keeps the path, so the remaining distance stays large while the
  // agent stands.
  a.speed = 0.0f;  // a speed of zero holds an agent on its way
  ASSERT_TRUE(a.setDestination({12, 0, -6}));
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_LT(glm::distance(a.transform().position(), at), 0.01f);
  EXPECT_GT(a.remainingDistance(), 1.0f);
}

}  // namespace
}  // namespace kbtest
