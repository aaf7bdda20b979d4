#pragma once
// NavSystem: a World's navigation mesh and crowd, a FrameSystem and the World's NavSystem service.
//
// Creating it installs it (World::setService and World::addSystem) and takes in the agents already
// enabled; it must be destroyed before its World. The level code calls NavSystem::build(world)
// once the level is instantiated; without that, the first crowd update builds the mesh itself.
// The crowd advances once per frame in the animation phase (after update, before animators), by
// the frame's scaled time. A scene unload drops the mesh.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/frame_system.h"
#include "engine/nav/nav_mesh.h"

namespace kb {

class World;
class NavAgent;

class NavSystem : public FrameSystem {
 public:
  static constexpr int kDefaultOrder = -100;  // before the animation systems in the same phase
  static constexpr int kMaxAgents = 256;

  explicit NavSystem(World& world, int order = kDefaultOrder);
  ~NavSystem() override;
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;

  static NavSystem* of(const World& world);
  // Builds the mesh of `world`'s current level through its NavSystem; false when none is installed.
  // With a baked file (NavBake), takes the mesh from it when it was baked from this very geometry
  // and these settings; a missing, stale or damaged file is a warning and the mesh is built.
  static bool build(World& world, const std::string& bakedFile = {});
  // Builds from the world's NavSurfaces now, replacing any mesh; agents rejoin where they stand.
  void rebuild(const std::string& bakedFile = {});
  // Uses a mesh made elsewhere (tests, tools).
  void setMesh(std::unique_ptr<NavMesh> mesh);
  const NavMesh* mesh() const { return mesh_.get(); }
  // Milliseconds the last build took (or the read of its baked file).
  double lastBuildMilliseconds() const { return lastBuildMs_; }
  // The bake key (NavBake::keyOf) of the last build's geometry and settings, and whether its mesh
  // came from a baked file.
  std::uint64_t lastBuildKey() const { return lastKey_; }
  bool lastBuildWasBaked() const { return lastBaked_; }
  // The baked file the last build was asked to read (empty when none): where the tools bake it.
  const std::string& lastBakeFile() const { return lastBakeFile_; }

  // One crowd update by dt seconds (the frame phase calls it; benchmarks may too).
  void updateCrowd(float dt);

  void animate(World& world, float dt) override;
  void sceneUnloaded(World& world) override;

  void addAgent(NavAgent& a);
  void removeAgent(NavAgent& a);

  struct Impl;

 private:
  friend class NavAgent;
  bool ensureMesh();
  bool agentSetDestination(NavAgent& a, const glm::vec3& target);
  bool agentWarp(NavAgent& a, const glm::vec3& p);
  void agentStop(NavAgent& a);
  glm::vec3 agentVelocity(const NavAgent& a) const;

  World* world_;
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<Impl> impl_;
  double lastBuildMs_ = 0.0;
  std::uint64_t lastKey_ = 0;
  bool lastBaked_ = false;
  std::string lastBakeFile_;
};

}  // namespace kb
