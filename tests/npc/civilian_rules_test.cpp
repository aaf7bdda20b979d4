/*
 * Checks how civilians choose a waypoint and which clip a dying or cheering figure plays, calling
 * the rules as free functions with no world or scene. Random choices take a seeded generator, so
 * each run repeats the same sequence, and the checks on spread repeat the draw thousands of times.
 * Clip choices take the drawn number as an argument, so those tests pass chosen draws and need no
 * generator.
 */
#include "npc/civilian_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/random.h"
#include "npc/guard_rules.h"

namespace {

using namespace civilian_rules;

TEST(CivilianRules, TheFirstWaypointIsTheFirstWithinTenUnitsInChildOrder) {
  const glm::vec3 from{0, 0, 0};
  // In the last case {0, 6, 8} lies sqrt(36 + 64) = 10 units away, so it too depends on the limit
  // being inclusive.
  struct Case {
    const char* what;
    std::vector<glm::vec3> points;
    int expected;
  } cases[] = {
      {"the first is near", {{3, 0, 0}, {1, 0, 0}}, 0},
      {"a nearer later point does not win", {{12, 0, 0}, {9, 0, 0}, {1, 0, 0}}, 1},
      {"exactly ten units is near", {{30, 0, 0}, {0, 0, 10}, {30, 0, 1}}, 1},
      {"the last may be taken when it is the first near one", {{20, 0, 0}, {-20, 0, 0}, {0, 6, 8}}, 2},
  };
  kb::Random random(7);
  for (const Case& c : cases) EXPECT_EQ(firstWaypoint(c.points, from, random), c.expected) << c.what;
  EXPECT_EQ(firstWaypoint({}, from, random), -1) << "no waypoints";
}

TEST(CivilianRules, WithNoneNearTheFirstWaypointIsDrawnAndNeverTheLast) {
  const std::vector<glm::vec3> far{{20, 0, 0}, {-20, 0, 0}, {0, 0, 20}, {0, 0, -20}};
  kb::Random random(3);
  std::map<int, int> seen;
  for (int i = 0; i < 4000; ++i) ++seen[firstWaypoint(far, {0, 0, 0}, random)];
  // The size is checked before operator[] below, which would insert any index that was never
  // drawn.
  EXPECT_EQ(seen.size(), 3u) << "indices 0 to 2 only";
  for (int index : {0, 1, 2}) EXPECT_GT(seen[index], 1100) << index;  // about a third each
  EXPECT_EQ(seen.count(3), 0u);
  EXPECT_EQ(firstWaypoint({{50, 0, 0}}, {0, 0, 0}, random), 0) << "a single far waypoint is taken";
}

TEST(CivilianRules, TheWanderPickNeverDrawsTheLastOfSeveral) {
  kb::Random random(11);
  for (int count : {1, 2, 3, 6}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(randomWaypoint(random, count));
    std::set<int> expected;
    // A single waypoint still gives {0}, while six give 0 to 4.
    for (int k = 0; k < std::max(1, count - 1); ++k) expected.insert(k);
    EXPECT_EQ(seen, expected) << count << " waypoints";
  }
}

TEST(CivilianRules, TheDeathClipIsOneOfFiveEquallyDrawn) {
  std::map<std::string, int> seen;
  // Each draw from 0 to 9999 is used once, so the shares must be exactly 2000 and need no
  // tolerance.
  for (int draw = 0; draw < 10000; ++draw) ++seen[guard_rules::deathClip(draw)];
  const std::map<std::string, int> expected{
      {"death01", 2000}, {"death02", 2000}, {"death03", 2000}, {"death04", 2000}, {"death05", 2000}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(guard_rules::deathClip(0), "death01");
  EXPECT_EQ(guard_rules::deathClip(9999), "death05");
}

TEST(CivilianRules, SpectatorsCheerOnAnOddDrawOrOnceTheLevelIsCompleted) {
  struct Case {
    int draw;
    bool completed;
    const char* clip;
  } cases[] = {{1, false, "Victory"},  {99999, false, "Victory"}, {0, false, "Clapping"},
               {2, false, "Clapping"}, {0, true, "Victory"},      {99998, true, "Victory"}};
  for (const Case& c : cases) EXPECT_EQ(spectatorClip(c.draw, c.completed), c.clip) << c.draw << " " << c.completed;
}

}  // namespace
