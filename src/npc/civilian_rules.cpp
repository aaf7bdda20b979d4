/*
 * Pure choices for civilians and spectators, with the random source and positions passed in by the
 * caller.
 */
#include "npc/civilian_rules.h"

#include "engine/core/random.h"

namespace civilian_rules {

// The upper bound is exclusive: count 4 calls range(0, 3) and gives 0, 1 or 2.
int randomWaypoint(kb::Random& random, int count) { return random.range(0, count - 1); }

int firstWaypoint(const std::vector<glm::vec3>& waypoints, const glm::vec3& from, kb::Random& random) {
  if (waypoints.empty()) return -1;
  for (std::size_t i = 0; i < waypoints.size(); ++i)
    if (glm::distance(waypoints[i], from) <= kNearWaypoint) return static_cast<int>(i);
  return randomWaypoint(random, static_cast<int>(waypoints.size()));
}

int panicVoice(bool isMale) { return isMale ? 7 : 6; }

std::string spectatorClip(int draw, bool levelCompleted) {
  return (draw % 2 == 1 || levelCompleted) ? "Victory" : "Clapping";
}

}  // namespace civilian_rules
