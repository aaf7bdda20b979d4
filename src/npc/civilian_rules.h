#pragma once
// The civilians' small rules that hang on random draws and distances, kept free of scene objects
// so that they can be checked directly: the first waypoint, the wander pick, the panic voice and
// the spectators' cheer.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kb {
class Random;
}

namespace civilian_rules {

// Waypoints closer than this to a civilian at set-up are taken in child order before any draw.
inline constexpr float kNearWaypoint = 10.0f;

// The wander pick: a uniform index from 0 to count − 2, so the last of several waypoints is never
// drawn; 0 for a single waypoint. Only meaningful for count ≥ 1.
int randomWaypoint(kb::Random& random, int count);

// The first waypoint of a civilian standing at `from`: the first in child order at most
// kNearWaypoint away, else the wander pick. -1 when there are no waypoints.
int firstWaypoint(const std::vector<glm::vec3>& waypoints, const glm::vec3& from, kb::Random& random);

// Voice-over slot of the panic: 7 for a man, 6 for a woman.
int panicVoice(bool isMale);

// The spectators' clip from a draw in 0..99999: "Victory" on an odd draw or once the level is
// completed, else "Clapping".
std::string spectatorClip(int draw, bool levelCompleted);

}  // namespace civilian_rules
