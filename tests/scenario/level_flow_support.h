#pragma once
// Level-flow scenarios: the real game headless from a given scene, with the hero standing a few
// steps from where a test wants him (the checkpoint, a guard), driven by an input script.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "support/in_play.h"
#include "support/scenario.h"

namespace kbtest {

// Puts the hero at `at` (his feet) facing +z, with his camera behind him, each time the gameplay
// scene comes up.
std::function<void(kb::World&, const std::string&)> heroStartsAt(glm::vec3 at);

// Puts the hero 3 m south of the level's last checkpoint (a chained level's earlier ones count as
// reached) with the guards asleep (a challenge's group too) and those it waits for counted as
// fallen, so that the stick forward walks him into it.
std::function<void(kb::World&, const std::string&)> heroBeforeTheLastCheckpoint();

// An expected trace event: its kind and the keys it must carry.
struct Seen {
  std::string ev;
  nlohmann::json match;
};
// Empty when the events appear in this order (others may come between); else what is missing,
// after which one.
std::string missingInOrder(const ScenarioRun& run, const std::vector<Seen>& expected);

}  // namespace kbtest
