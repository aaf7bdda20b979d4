#pragma once
// The shared humanoid skeleton and the eight character kinds built on it. Every kind has the same
// bones and leg geometry (so every clip fits every kind); kinds differ in overall scale, shoulder
// width, body-part thickness, colours and accessories.
#include <string>
#include <vector>

namespace animgen {

struct KindInfo {
  std::string name;  // file name under rigs/
};

std::vector<std::string> rigKinds();
// The rig file of one kind, as it is written to data/anim/rigs/<kind>.json.
std::string rigJson(const std::string& kind);

}  // namespace animgen
