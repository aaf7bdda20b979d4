#pragma once
// NavAgent: moves its object over the navigation mesh towards a destination, in the crowd of the
// world's NavSystem, avoiding the other agents.
//
// An agent with a destination writes its object's position (on the mesh surface, plus
// baseOffset) and, with updateRotation, turns the object about the vertical towards its motion at
// up to angularSpeed degrees per second. An agent without one keeps its crowd position on its
// object, wherever something else moves it, so that the others avoid it. A disabled agent leaves
// the crowd, stops and forgets its path. Moving the object by hand moves the agent along the
// surface; warp() jumps. Settings changed between frames apply at the next crowd update.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/nav/nav_mesh.h"

namespace kb {

template <class T>
class TypeBuilder;
namespace detail {
struct AgentEntry;
}

class NavAgent : public Behaviour {
 public:
  ~NavAgent() override;

  float speed = 3.5f;             // m/s
  float acceleration = 8.0f;      // m/s²
  float angularSpeed = 120.0f;    // degrees per second
  float stoppingDistance = 0.0f;  // arrival within this remaining distance
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;  // object origin above the mesh surface
  bool updateRotation = true;
  int avoidanceQuality = 1;  // 0 (none) .. 3 (best)

  // Sets out for the mesh point nearest `target` (or the nearest reachable one). Returns false,
  // and leaves the agent as it was, when there is no mesh or no mesh near the target.
  bool setDestination(const glm::vec3& target);
  // The point actually headed for.
  glm::vec3 destination() const;
  // Distance along the path from the agent to its destination; 0 without a path.
  float remainingDistance() const;
  bool hasPath() const;
  NavPathStatus pathStatus() const;
  // Jumps to the mesh point nearest p, dropping the path; false when no mesh is near.
  bool warp(const glm::vec3& p);
  // Drops the path and halts.
  void stop();
  glm::vec3 velocity() const;
  bool isOnNavMesh() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  static void describe(TypeBuilder<NavAgent>& t);

 private:
  friend class NavSystem;
  detail::AgentEntry* entry_ = nullptr;
};

}  // namespace kb
