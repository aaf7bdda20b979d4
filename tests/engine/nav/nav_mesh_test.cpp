// Building the mesh from marked colliders, nearest points and paths around obstacles.
#include "engine/nav/nav_fixture.h"

namespace kbtest {
namespace {

TEST_F(NavTest, MeshCoversTheGroundAndLeavesTheObstacleOut) {
  ASSERT_TRUE(kb::NavSystem::build(w));
  const kb::NavMesh* m = nav.mesh();
  ASSERT_NE(m, nullptr);
  EXPECT_GT(m->polygonCount(), 0);
  auto onFloor = m->nearestPoint({5, 0.3f, 5});
  ASSERT_TRUE(onFloor);
  // Recast works on voxels, so the height is only close to the floor's top at 0, while x, well
  // inside the floor, is kept almost exactly.
  EXPECT_NEAR(onFloor->y, 0.0f, 0.15f);
  EXPECT_NEAR(onFloor->x, 5.0f, 1e-3f);
  // Inside the wall the nearest walkable point lies beyond its face and the agent radius.
  auto nearWall = m->nearestPoint({0.1f, 0.0f, 0}, {3, 4, 3});
  ASSERT_TRUE(nearWall);
  // The wall is 1 m thick, so its face is at 0.5. Adding 0.5 for the agent and taking off 0.3 of
  // slack for the voxels gives a limit of 0.7.
  EXPECT_GE(std::abs(nearWall->x), 0.5f + 0.5f - 0.3f);
  // The floor ends at z = 15, so this point is 25 m past it and outside the default search range.
  EXPECT_FALSE(m->nearestPoint({0, 0, 40}));
  EXPECT_LT(nav.lastBuildMilliseconds(), 1000.0);
}

TEST_F(NavTest, PathGoesAroundTheWall) {
  kb::NavSystem::build(w);
  const kb::NavPath p = nav.mesh()->findPath({-5, 0, 0}, {5, 0, 0});
  ASSERT_EQ(p.status, kb::NavPathStatus::Complete);
  // A straight path would have two corners, start and goal; going round the wall needs at least
  // one more.
  ASSERT_GE(p.corners.size(), 3u);
  // The wall ends at z = 8 or -8, and touching an end from 5 m either side takes 2 * sqrt(25 +
  // 64), about 18.9 m. The agent's margin makes the real path longer, and the upper limit allows a
  // turn 1 m beyond the end plus 1 m, about 21.6 m.
  EXPECT_GT(p.length(), 2 * std::sqrt(25.0f + 64.0f));
  EXPECT_LT(p.length(), 2 * std::sqrt(25.0f + 81.0f) + 1.0f);
  EXPECT_NEAR(p.corners.back().x, 5.0f, 1e-3f);
}

TEST_F(NavTest, UnreachableGoalGivesTheNearestReachablePoint) {
  // A walled-in pen on the floor: the goal inside it cannot be reached from outside.
  surface("penN", {10, 1, 14}, {6, 2, 0.5f}, false);
  surface("penS", {10, 1, 8}, {6, 2, 0.5f}, false);
  // The side walls run from z = 7.75 to 14.25 and so overlap the other two at the corners, leaving
  // no gap to slip through.
  surface("penE", {13, 1, 11}, {0.5f, 2, 6.5f}, false);
  surface("penW", {7, 1, 11}, {0.5f, 2, 6.5f}, false);
  kb::NavSystem::build(w);
  const kb::NavPath p = nav.mesh()->findPath({-5, 0, -5}, {10, 0, 11});
  ASSERT_EQ(p.status, kb::NavPathStatus::Partial);
  const glm::vec3 end = p.corners.back();
  // These limits are the inner faces of the pen: wall centres at 7 and 13, and at 8 and 14, moved
  // inwards by half the 0.5 m thickness.
  EXPECT_FALSE(end.x > 7.25f && end.x < 12.75f && end.z > 8.25f && end.z < 13.75f) << "stays outside the pen";
  // The outer faces are 3.25 m from the goal at (10, 11), so 4.1 leaves 0.85 m for the agent's
  // margin and voxel rounding.
  EXPECT_LT(glm::distance(end, glm::vec3(10, 0, 11)), 4.1f) << "right outside the pen, off its nearest wall";
}

TEST_F(NavTest, OpenEdgesRunRoundTheFloorAndTheWallAndFaceAway) {
  surface("island", {0, 2.5f, 40}, {6, 1, 6}, true);  // a raised block apart from the floor
  kb::NavSystem::build(w);
  const std::vector<kb::NavEdge> edges = nav.mesh()->openEdges();
  ASSERT_FALSE(edges.empty());
  // The edge lengths are summed in three groups. The block is told apart by its island, the rim by
  // a midpoint more than 13 m out on a floor that ends at 15, and what remains must belong to the
  // wall.
  float rim = 0.0f, wall = 0.0f, block = 0.0f;
  const std::optional<int> floorIsland = nav.mesh()->islandNear({5, 0, 5});
  const std::optional<int> blockIsland = nav.mesh()->islandNear({0, 3, 40});
  ASSERT_TRUE(floorIsland && blockIsland);
  EXPECT_NE(*floorIsland, *blockIsland);
  for (const kb::NavEdge& e : edges) {
    const glm::vec3 mid = (e.a + e.b) * 0.5f;
    const float len = glm::distance(e.a, e.b);
    EXPECT_NEAR(glm::length(e.outward), 1.0f, 1e-4f);
    EXPECT_NEAR(e.outward.y, 0.0f, 1e-6f);
    if (e.island == *blockIsland) {
      block += len;
      EXPECT_GT(glm::dot(e.outward, glm::vec3(mid.x, 0, mid.z - 40)), 0.0f) << "away from the block's middle";
    } else if (std::abs(mid.x) > 13.0f || std::abs(mid.z) > 13.0f) {
      rim += len;
      EXPECT_GT(glm::dot(e.outward, glm::vec3(mid.x, 0, mid.z)), 0.0f) << "the rim faces out";
    } else {
      wall += len;
      // Outward points away from walkable ground. At positive x it therefore points to negative x,
      // and the other way round, so the product is negative on both sides.
      EXPECT_LT(e.outward.x * mid.x, 0.0f) << "towards the wall from either side";
    }
  }
  // The floor's side is 30 m, less 0.4 at both ends, which gives 29.2.
  EXPECT_NEAR(rim, 4 * 29.2f, 4.0f) << "the floor's rim, the agent's radius in";
  // The two long faces alone come to 2 * 16 = 32 m.
  EXPECT_GT(wall, 30.0f) << "both faces of the wall and its ends";
  // The block's sides are 6 m, a full outline of 24. The sum must fall short of that because of
  // the margin, yet stay above 16.
  EXPECT_GT(block, 4 * 4.0f) << "round the block, its margin in";
  EXPECT_LT(block, 4 * 6.0f);
}

TEST(NavMeshBuild, EmptyGeometryGivesAnEmptyMesh) {
  auto m = kb::NavMesh::build(kb::NavGeometry{}, kb::NavMeshConfig{});
  // An empty build still returns a mesh object, which answers queries with no point and an invalid
  // path.
  EXPECT_TRUE(m->empty());
  EXPECT_FALSE(m->nearestPoint({0, 0, 0}));
  EXPECT_EQ(m->findPath({0, 0, 0}, {1, 0, 1}).status, kb::NavPathStatus::Invalid);
}

// Geometry with no extent along x or z once gave Recast a grid of no cells to rasterize into.
TEST(NavMeshBuild, GeometryOfNoWidthBuildsAMeshWithoutWalkableGround) {
  const struct {
    const char* what;
    glm::vec3 size;
  } cases[] = {{"a point", {0, 0, 0}}, {"no width along x", {0, 1, 4}}, {"no depth along z", {4, 1, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kb::NavGeometry geo;
    geo.addBox({2, 0, 3}, c.size, false);
    auto m = kb::NavMesh::build(geo, kb::NavMeshConfig{});
    EXPECT_TRUE(m->empty());
  }
}

TEST(NavMeshBuild, SteepGroundIsNotWalkable) {
  kb::World w;
  kb::SceneObject* ramp = w.spawn("ramp");
  // The tilt of 60 degrees is steeper than the default slope limit. The flat box is the control:
  // finding ground there shows that the build worked and that the ramp alone was left out.
  ramp->transform().setRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0)));
  ramp->addComponent<kb::BoxCollider>().setSize({10, 0.5f, 10});
  kb::SceneObject* flat = w.spawn("flat");
  flat->transform().setPosition({20, 0, 0});
  flat->addComponent<kb::BoxCollider>().setSize({10, 0.5f, 10});
  ramp->addComponent<kb::NavSurface>();
  flat->addComponent<kb::NavSurface>();
  auto m = kb::NavMesh::build(kb::NavGeometry::gather(w), kb::NavMeshConfig{});
  EXPECT_TRUE(m->nearestPoint({20, 0.3f, 0}, {1, 1, 1}));
  // The search reaches 1 m each way, so it cannot find the flat box, which starts at x = 15.
  EXPECT_FALSE(m->nearestPoint({0, 0, 0}, {1, 1, 1}));
}

// Levels set the build in data: a setting or a ground beyond what a build can hold is a data error
// before Recast takes any memory (a millimetre voxel took 7 GB; 3e38 overflowed its integers).
TEST(NavMeshBuild, SettingsAndGroundBeyondTheBudgetAreDataErrors) {
  struct Case {
    float ground;
    void (*set)(kb::NavMeshConfig&);
    std::string error;  // empty: builds
  };
  // The 700 m ground passes the 5000 m limit on span but is refused at the default cell size; with
  // 0.5 m cells it is 1400 cells a side and builds. Its expected text stops after the colon
  // because only the start of a message is compared.
  const Case cases[] = {
      {50, [](kb::NavMeshConfig&) {}, ""},
      {50, [](kb::NavMeshConfig& c) { c.cellSize = 0.001f; }, "cellSize: must be from 0.05 to 5 m, got 0.001"},
      {50, [](kb::NavMeshConfig& c) { c.cellSize = 3e38f; }, "cellSize: must be from 0.05 to 5 m, got 3e+38"},
      {50, [](kb::NavMeshConfig& c) { c.agentHeight = 3e38f; }, "agentHeight: must be from 0.1 to 20 m, got 3e+38"},
      {50, [](kb::NavMeshConfig& c) { c.agentClimb = -1.0f; }, "agentClimb: must be from 0 to 10 m, got -1"},
      {50, [](kb::NavMeshConfig& c) { c.agentSlope = 120.0f; }, "agentSlope: must be from 0 to 90 degrees, got 120"},
      {1e6f, [](kb::NavMeshConfig&) {}, "the walkable ground spans 1e+06 by 1e+06 m, more than the 5000 m"},
      {700, [](kb::NavMeshConfig&) {}, "the walkable ground spans 700 by 700 m: "},
      {700, [](kb::NavMeshConfig& c) { c.cellSize = 0.5f; }, ""},
  };
  for (const Case& c : cases) {
    kb::World w;
    kb::SceneObject* ground = w.spawn("ground");
    ground->addComponent<kb::BoxCollider>().setSize({c.ground, 0.5f, c.ground});
    ground->addComponent<kb::NavSurface>();
    kb::NavMeshConfig config;
    c.set(config);
    std::string error;
    try {
      kb::NavMesh::build(kb::NavGeometry::gather(w), config);
    } catch (const kb::DataError& e) {
      error = e.what();
    }
    // No error needs its own branch: an empty expected text is a prefix of any message, so the
    // comparison below would pass whatever was thrown.
    if (c.error.empty())
      EXPECT_EQ(error, "") << c.ground;
    else
      EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
  }
}

TEST(NavTypes, EverySettingIsDeclaredForTheData) {
  kb::TypeRegistry r;
  kb::registerNavTypes(r);
  const struct {
    const char* type;
    std::vector<const char*> fields;
  } expected[] = {
      {"NavAgent", {"speed", "acceleration", "angularSpeed", "stoppingDistance", "radius", "height", "baseOffset"}},
      {"NavSurface", {"walkable", "includeChildren"}},
      {"NavBuildSettings", {"agentRadius", "agentHeight", "agentClimb", "agentSlope", "cellSize", "cellHeight"}},
  };
  for (const auto& e : expected) {
    const kb::TypeInfo* t = r.find(e.type);
    // Stops before a missing type is dereferenced. Fields are looked up by name, so renaming one
    // in the registration fails here, as it would break level data that uses the old name.
    ASSERT_NE(t, nullptr) << e.type;
    for (const char* f : e.fields) EXPECT_NE(t->field(f), nullptr) << e.type << "." << f;
  }
}

}  // namespace
}  // namespace kbtest
