/*
 * Checks each navigation setting against a closed range and reports the first one outside it as
 * text.
 */
#include "engine/nav/nav_mesh_config.h"

#include <cmath>
#include <sstream>

namespace kb {

namespace {

std::string outside(const char* field, float value, float lo, float hi, const char* unit) {
  // Both ends of the range pass, so a cellSize of exactly 0.05 is accepted; NaN and infinity fail.
  if (std::isfinite(value) && value >= lo && value <= hi) return {};
  std::ostringstream out;
  out << field << ": must be from " << lo << " to " << hi << " " << unit << ", got " << value;
  return out.str();
}

}  // namespace

std::string NavMeshConfig::fault() const {
  for (const std::string& f :
       {outside("cellSize", cellSize, 0.05f, 5.0f, "m"), outside("cellHeight", cellHeight, 0.02f, 2.0f, "m"),
        outside("agentRadius", agentRadius, 0.0f, 10.0f, "m"), outside("agentHeight", agentHeight, 0.1f, 20.0f, "m"),
        outside("agentClimb", agentClimb, 0.0f, 10.0f, "m"), outside("agentSlope", agentSlope, 0.0f, 90.0f, "degrees")})
    if (!f.empty()) return f;
  return {};
}

}  // namespace kb
