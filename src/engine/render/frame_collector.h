#pragma once
// FrameCollector: gathers, on the CPU, everything a frame draws from the world — cameras, the
// light, the settings, point lights, static and moving mesh instances, water, trails, particles
// and bars — into plain arrays the GL back end submits. Nothing here touches OpenGL.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh_renderer.h"

namespace kb {

class World;
class Camera;
class DirectionalLight;
class RenderSettings;
class PointLight;
class WaterSurface;
class TrailRenderer;
class ParticleBurst;
class WorldBar;
class Bone;

// One mesh instance: the model matrix (unit primitive to world, size included), colour and the
// parameters the shader reads (x: surface kind). Laid out as the instance attributes.
struct MeshInstance {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 params;
  int layer;
  bool castShadows;
};

// Instances sharing one mesh: the primitive kind and, for capsules, the height/diameter bucket.
struct InstanceGroup {
  int meshKey = 0;
  std::vector<MeshInstance> instances;
  int layer = -1;  // the one layer of its instances when some camera hides that layer; -1: any
};

struct FrameLights {
  bool hasSun = false;
  glm::vec3 sunDirection{0.3f, -1.0f, 0.4f};  // direction the light travels, normalised
  glm::vec3 sunColor{1.0f};                   // colour times intensity
  bool shadows = false;
  float shadowDistance = 30.0f;
  float shadowStrength = 0.75f;
  std::vector<const PointLight*> points;
};

struct FrameData {
  std::vector<Camera*> cameras;  // enabled, sorted by depth
  Camera* mainCamera = nullptr;
  FrameLights lights;
  const RenderSettings* settings = nullptr;  // nullptr: defaults
  std::vector<const MeshRenderer*> staticRenderers;
  std::vector<InstanceGroup> groups;      // opaque moving instances
  std::vector<MeshInstance> transparent;  // colour alpha below 1, any mesh
  std::vector<int> transparentKeys;       // mesh key of each transparent instance
  std::vector<const WaterSurface*> water;
  std::vector<const TrailRenderer*> trails;
  std::vector<const ParticleBurst*> particles;
  std::vector<const WorldBar*> bars;
  double time = 0.0;
};

class FrameCollector {
 public:
  // Mesh key of a renderer: kind * 64 + capsule aspect bucket.
  static int meshKey(MeshKind kind, const glm::vec3& size);
  static float aspectOfKey(int key);
  static MeshKind kindOfKey(int key) { return static_cast<MeshKind>(key / 64); }
  // The unit-primitive-to-world matrix of a renderer.
  static glm::mat4 modelMatrix(const MeshRenderer& r);
  static MeshInstance instanceOf(const MeshRenderer& r);

  // Fills `out` (reusing its storage) from the live, active, enabled components of `world`.
  void collect(World& world, FrameData& out);

 private:
  void separateHiddenLayers(FrameData& out);
  void addInstance(int key, const MeshInstance& m, FrameData& out);
  void addBone(const Bone& bone, FrameData& out);
  std::vector<int> groupIndex_;  // mesh key -> index into out.groups, -1 when unused
};

}  // namespace kb
