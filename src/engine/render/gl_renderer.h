#pragma once
// GlRenderer: the OpenGL back end behind Renderer (internal to engine/render). One class split by
// feature: gl_renderer.cpp (targets, the frame, readback), gl_renderer_scene.cpp (meshes, static
// batch, shadows, sky, water), gl_renderer_effects.cpp (transparent meshes, particles, trails,
// bars), gl_renderer_ui.cpp (the UI canvases).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/effect_geometry.h"
#include "engine/render/frame_collector.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_quality.h"
#include "engine/render/renderer.h"
#include "engine/render/static_batcher.h"

namespace kb {

class Camera;

class GlRenderer {
 public:
  GlRenderer() = default;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  ~GlRenderer();

  bool init(std::string* error, bool gles);
  bool ready() const { return ready_; }
  void setSamples(int samples) { wantSamples_ = samples; }
  const RenderQuality& quality() const { return quality_; }
  void render(World& world, int width, int height, bool present);
  void finish();
  std::vector<std::uint8_t> readPixels() const;
  int width() const { return width_; }
  int height() const { return height_; }
  const RenderStats& stats() const { return stats_; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  // What one camera sees this frame.
  struct View {
    glm::mat4 viewProj{1.0f};
    glm::vec3 eye{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    int x = 0, y = 0, w = 1, h = 1;
    std::uint32_t hiddenLayers = 0;  // the camera's hidden layers as bits
    bool hides(int layer) const { return layer >= 0 && layer < 32 && ((hiddenLayers >> layer) & 1u) != 0; }
  };
  // Where each group's instances sit in the instance buffer.
  struct GroupRange {
    int meshKey;
    int first;
    int count;
    int casters;  // shadow casters come first within the range
    int layer;    // the group's one layer, -1 for any (see InstanceGroup)
  };

  // gl_renderer.cpp
  void ensureTargets(int width, int height);
  void ensureShadowMap(int size);
  void resolveScene();
  void destroyTargets();
  View viewOf(const Camera& cam) const;

  // gl_renderer_scene.cpp
  bool buildPrograms(std::string* error);
  const GpuMesh& mesh(int key);
  GpuMesh upload(const MeshData& data);
  void uploadInstances();
  void uploadStatic();
  void bindInstances(std::size_t firstInstance);
  void setStaticConstants();
  void computeShadowMatrix();
  void drawShadowMap();
  void setLighting(GlProgram& p, const View& v);
  void drawSky(const View& v, const Camera& cam);
  void drawOpaque(const View& v);
  void drawWater(const View& v);

  // gl_renderer_effects.cpp
  void drawTransparent(const View& v);
  void drawEffects(const View& v);

  // gl_renderer_ui.cpp
  void drawUi(World& world);
  void destroyUi();

  bool gles_ = false;
  bool ready_ = false;
  // Variants by (surface detail, shadows): index detail + 2 * shadows. Sky variants by detail.
  GlProgram scenes_[4], waters_[4], skies_[2];
  GlProgram shadow_, effect_, ui_;
  GlProgram& sceneProgram() { return scenes_[variant()]; }
  GlProgram& waterProgram() { return waters_[variant()]; }
  GlProgram& skyProgram() { return skies_[quality_.surfaceDetail ? 1 : 0]; }
  int variant() const { return (quality_.surfaceDetail ? 1 : 0) + (shadowActive_ ? 2 : 0); }
  std::map<int, GpuMesh> meshes_;
  GpuMesh waterGrid_;
  unsigned emptyVao_ = 0;
  unsigned instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  std::vector<float> instanceScratch_;
  std::vector<GroupRange> ranges_;
  int transparentFirst_ = 0;

  StaticBatcher batcher_;
  GpuMesh static_;
  int staticShadowIndices_ = 0;

  QualitySetting qualitySetting_;
  RenderQuality quality_;

  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  bool shadowActive_ = false;
  glm::mat4 lightViewProj_{1.0f};

  // The 3D view renders into msaaFbo_ at sceneW_ x sceneH_ (the quality's resolution scale); the
  // frame ends in resolveFbo_ at the full width_ x height_. At full scale the UI is drawn into
  // msaaFbo_ before one resolve; at a smaller scale the view is resolved (through scaledFbo_ when
  // multisampled), stretched into resolveFbo_, and the UI is drawn there at full resolution.
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  unsigned scaledFbo_ = 0, scaledColor_ = 0;
  unsigned resolveFbo_ = 0, resolveColor_ = 0;
  int width_ = 0, height_ = 0, sceneW_ = 0, sceneH_ = 0, samples_ = -1, wantSamples_ = 4, maxSamples_ = 0;

  unsigned effectVao_ = 0, effectVbo_ = 0;
  std::size_t effectCapacity_ = 0;
  EffectGeometry effects_;

  unsigned uiVao_ = 0, uiVbo_ = 0;
  std::size_t uiCapacity_ = 0;
  unsigned uiTextures_[4] = {0, 0, 0, 0};  // one per UiTexture
  std::uint64_t uiVersions_[4] = {0, 0, 0, 0};
  bool uiUploaded_[4] = {false, false, false, false};
  std::vector<float> uiScratch_;

  FrameCollector collector_;
  FrameData frame_;
  RenderStats stats_;
};

}  // namespace kb
