#pragma once
// NavMeshConfig: the agent dimensions and the voxel size a navigation mesh is built for.
namespace kb {

struct NavMeshConfig {
  float agentRadius = 0.5f;  // metres kept clear of walls and obstacles
  float agentHeight = 2.0f;  // headroom an agent needs
  float agentClimb = 0.4f;   // highest step an agent walks up
  float agentSlope = 45.0f;  // steepest walkable slope, degrees
  float cellSize = 0.3f;     // horizontal voxel size; smaller is finer and slower
  float cellHeight = 0.1f;   // vertical voxel size
};

}  // namespace kb
