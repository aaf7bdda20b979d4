#pragma once
// NavMeshConfig: the agent dimensions and the voxel size a navigation mesh is built for, and the
// bounds a build keeps to. Levels set these in data, so a build checks them before it takes any
// memory: a voxel size of a millimetre asks for gigabytes, and sizes beyond Recast's integers
// overflow them.
#include <string>

namespace kb {

struct NavMeshConfig {
  float agentRadius = 0.5f;  // metres kept clear of walls and obstacles
  float agentHeight = 2.0f;  // headroom an agent needs
  float agentClimb = 0.4f;   // highest step an agent walks up
  float agentSlope = 45.0f;  // steepest walkable slope, degrees
  float cellSize = 0.3f;     // horizontal voxel size; smaller is finer and slower
  float cellHeight = 0.1f;   // vertical voxel size

  // The most heightfield columns (cells of cellSize by cellSize) one build may take: a 600 m
  // square at the default 0.3 m; the largest level needs about a quarter of it.
  static constexpr double kMaxCells = 4.0e6;
  // The widest walkable ground a build accepts, metres along x or z.
  static constexpr double kMaxExtent = 5000.0;

  // "field: why" for the first setting outside what a build can hold, else empty.
  std::string fault() const;
};

}  // namespace kb
