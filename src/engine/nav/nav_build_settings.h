#pragma once
// NavBuildSettings: the level's navigation-mesh settings, placed on any object of the level (the
// first active one found is used; without one, NavMeshConfig's defaults apply).
#include "engine/core/component.h"
#include "engine/nav/nav_mesh_config.h"

namespace kb {

template <class T>
class TypeBuilder;

class NavBuildSettings : public Behaviour {
 public:
  float agentRadius = NavMeshConfig{}.agentRadius;
  float agentHeight = NavMeshConfig{}.agentHeight;
  float agentClimb = NavMeshConfig{}.agentClimb;
  float agentSlope = NavMeshConfig{}.agentSlope;
  float cellSize = NavMeshConfig{}.cellSize;
  float cellHeight = NavMeshConfig{}.cellHeight;

  NavMeshConfig config() const { return {agentRadius, agentHeight, agentClimb, agentSlope, cellSize, cellHeight}; }
  static void describe(TypeBuilder<NavBuildSettings>& t);
};

}  // namespace kb
