/*
 * Builds the shader programs and uploads the scene's geometry, then draws the shadow map, sky,
 * opaque meshes and water. Static meshes live in one world-space batch, refilled only on change;
 * moving ones are drawn instanced from a buffer refilled every frame. Both go through the same
 * programs, so their vertex layouts must agree on the attribute locations. Within a frame the
 * uploads come first, then computeShadowMatrix, which decides whether shadows are on, then the
 * shadow map, and last the passes of each camera, which share their uniforms through setLighting.
 */
#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/point_light.h"
#include "engine/render/render_settings.h"
#include "engine/render/water_surface.h"

namespace kb {
namespace {
// 16 + 4 + 4 floats, or 96 bytes an instance. The order must match both what uploadInstances
// writes and the offsets bindInstances sets.
constexpr int kInstanceFloats = 24;  // mat4 model, vec4 colour, vec4 params
constexpr GLsizei kInstanceBytes = kInstanceFloats * sizeof(float);
}  // namespace

bool GlRenderer::buildPrograms(std::string* error) {
  auto t = gles_ ? ShaderLibrary::Target::Gles30 : ShaderLibrary::Target::Desktop33;
  // Bit 0 of the index is surface detail and bit 1 is shadows, the same numbering as variant():
  // index 3 has both. The sky has no shadow variants, so it is built only for indices 0 and 1,
  // where shadows are off.
  for (int i = 0; i < 4; ++i) {
    bool detail = (i & 1) != 0, shadows = (i & 2) != 0;
    std::string defines = ShaderLibrary::variantDefines(detail, shadows);
    std::string scene = defines + ShaderLibrary::sceneFragment(), water = defines + ShaderLibrary::waterFragment();
    if (!scenes_[i].build(t, ShaderLibrary::sceneVertex(), scene.c_str(), "scene", error) ||
        !waters_[i].build(t, ShaderLibrary::waterVertex(), water.c_str(), "water", error))
      return false;
    if (i < 2) {
      std::string sky = defines + ShaderLibrary::skyFragment();
      if (!skies_[i].build(t, ShaderLibrary::skyVertex(), sky.c_str(), "sky", error)) return false;
    }
  }
  // The && chain stops at the first failure, so the error text belongs to the program that failed.
  return shadow_.build(t, ShaderLibrary::shadowVertex(), ShaderLibrary::shadowFragment(), "shadow", error) &&
         effect_.build(t, ShaderLibrary::effectVertex(), ShaderLibrary::effectFragment(), "effect", error) &&
         ui_.build(t, ShaderLibrary::uiVertex(), ShaderLibrary::uiFragment(), "ui", error);
}

// Sets up only attributes 0 and 1, position and normal; bindInstances adds 2 to 7 before each
// draw. The VAO also records the index buffer, so the VAO must be bound before that buffer and
// released last.
GlRenderer::GpuMesh GlRenderer::upload(const MeshData& data) {
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<int>(data.indices.size());
  glBindVertexArray(0);
  return m;
}

// Mesh keys are small non-negative numbers; the coarse versions are cached under negative ones.
const GlRenderer::GpuMesh& GlRenderer::mesh(int key) {
  bool coarse = quality_.coarseMeshes;
  // Key 0 maps to -1 and key 5 to -6, so no coarse key can meet a fine one. Meshes of both kinds
  // stay cached when the quality changes, and each is built on first use.
  int cacheKey = coarse ? -1 - key : key;
  auto it = meshes_.find(cacheKey);
  if (it == meshes_.end())
    it = meshes_
             .emplace(cacheKey, upload(MeshBuilder::build(FrameCollector::kindOfKey(key),
                                                          FrameCollector::aspectOfKey(key), coarse)))
             .first;
  return it->second;
}

void GlRenderer::uploadStatic() {
  // When the batcher reports no change, the buffers and both index counts from the last rebuild
  // stay in use.
  if (!batcher_.update(frame_.staticRenderers)) return;
  ++stats_.staticRebuilds;
  if (!static_.vao) {
    glGenVertexArrays(1, &static_.vao);
    glGenBuffers(1, &static_.vbo);
    glGenBuffers(1, &static_.ibo);
    glBindVertexArray(static_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, static_.vbo);
    const GLsizei s = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(BatchVertex, normal)));
    // Colour and parameters take the locations they have in the instance buffer, but here they
    // vary by vertex. Locations 2 to 5 stay disabled, so the model matrix comes from
    // setStaticConstants.
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(BatchVertex, color)));
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(offsetof(BatchVertex, params)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_.ibo);
    glBindVertexArray(0);
  }
  glBindVertexArray(static_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, static_.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batcher_.vertices().size() * sizeof(BatchVertex)),
               batcher_.vertices().data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batcher_.indices().size() * sizeof(std::uint32_t)),
               batcher_.indices().data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  static_.indexCount = static_cast<int>(batcher_.indices().size());
  // The count covers the leading part of the index buffer, which is all that drawShadowMap draws
  // of the batch.
  staticShadowIndices_ = static_cast<int>(batcher_.shadowIndexCount());
}

// Packs the frame's instances into one buffer: each group with its shadow casters first, then the
// transparent ones. It must run after collect and before any draw that uses ranges_ or
// transparentFirst_.
void GlRenderer::uploadInstances() {
  ranges_.clear();
  instanceScratch_.clear();
  int total = 0;
  auto push = [&](const MeshInstance& m) {
    const float* p = &m.model[0][0];
    instanceScratch_.insert(instanceScratch_.end(), p, p + 16);
    instanceScratch_.insert(instanceScratch_.end(), {m.color.r, m.color.g, m.color.b, m.color.a});
    instanceScratch_.insert(instanceScratch_.end(), {m.params.x, m.params.y, m.params.z, m.params.w});
    ++total;
  };
  for (const InstanceGroup& g : frame_.groups) {
    if (g.instances.empty()) continue;
    GroupRange r{g.meshKey, total, 0, 0, g.layer};
    for (const MeshInstance& m : g.instances)
      if (m.castShadows) push(m);
    // With 3 casters and 2 others starting at instance 10, the range is first 10, casters 3, count
    // 5, and the next group starts at 15. The shadow pass draws the first 3 and the opaque pass
    // all 5.
    r.casters = total - r.first;
    for (const MeshInstance& m : g.instances)
      if (!m.castShadows) push(m);
    r.count = total - r.first;
    ranges_.push_back(r);
  }
  transparentFirst_ = total;
  for (const MeshInstance& m : frame_.transparent) push(m);
  if (instanceScratch_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  std::size_t bytes = instanceScratch_.size() * sizeof(float);
  // Growing by at least double keeps reallocations rare; the old contents are lost, which does no
  // harm because the whole frame is written next.
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceScratch_.data());
}

// Points the instance attributes (2-7) of the bound VAO at instance `first` of the buffer.
void GlRenderer::bindInstances(std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // GL 3.3 and ES 3.0 have no draw call with a base instance, so the starting instance is set
  // through the attribute offsets. Instance 13 starts at byte 1248, and its second matrix column
  // at 1264.
  std::size_t base = first * kInstanceBytes;
  for (int i = 0; i < 6; ++i) {
    GLuint loc = static_cast<GLuint>(2 + i);
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, kInstanceBytes, reinterpret_cast<void*>(base + 16 * i));
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(loc, 1);
  }
}

// The static batch is already in world space: the model matrix attributes read as identity.
void GlRenderer::setStaticConstants() {
  // Constant attribute values belong to the context, not to the VAO, so they are set again before
  // each static draw.
  glVertexAttrib4f(2, 1, 0, 0, 0);
  glVertexAttrib4f(3, 0, 1, 0, 0);
  glVertexAttrib4f(4, 0, 0, 1, 0);
  glVertexAttrib4f(5, 0, 0, 0, 1);
}

// Fits an orthographic light view around the area ahead of the main camera. The map is made once a
// frame and shared by all cameras, so the others see shadows only where this area reaches.
void GlRenderer::computeShadowMatrix() {
  const FrameLights& l = frame_.lights;
  shadowActive_ = l.hasSun && l.shadows && l.shadowStrength > 0.0f && frame_.mainCamera && shadowFbo_;
  if (!shadowActive_) return;
  const Transform& ct = frame_.mainCamera->transform();
  // A shadow distance of 30 gives a radius of 18 and a centre 12.6 ahead of the camera, covering
  // from 5.4 behind it to 30.6 in front.
  float radius = std::max(l.shadowDistance, 1.0f) * 0.6f;
  glm::vec3 fwd = ct.forward();
  // Height is dropped from the view direction, and the small offset keeps the vector from being
  // zero when the camera looks straight up or down, where normalising would fail.
  glm::vec3 centre = ct.position() + glm::normalize(glm::vec3(fwd.x, 0.0f, fwd.z) + glm::vec3(1e-4f)) * radius * 0.7f;
  glm::vec3 dir = l.sunDirection;
  // A nearly vertical light would be parallel to the usual up vector and leave lookAt without a
  // sideways axis.
  glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The light's eye stands 150 units back from the centre; with planes at 1 and 300, casters up to
  // 149 units towards the light still reach the map.
  glm::mat4 view = glm::lookAtLH(centre - dir * 150.0f, centre, up);
  glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.0f, 300.0f);
  glm::mat4 vp = proj * view;
  // Snap to whole shadow texels so the edges of shadows do not crawl as the camera moves.
  glm::vec4 o = vp * glm::vec4(0, 0, 0, 1);
  // Clip space runs from -1 to 1 across the map, so half the size converts to texels. With a 2048
  // map, an origin at texel 300.3 rounds to 300 and the projection shifts by -0.3 / 1024. An
  // orthographic w stays 1, so the shift can be added straight to the translation column.
  float half = static_cast<float>(shadowSize_) * 0.5f;
  glm::vec2 t(o.x * half, o.y * half);
  glm::vec2 d = (glm::round(t) - t) / half;
  proj[3][0] += d.x;
  proj[3][1] += d.y;
  lightViewProj_ = proj * view;
}

// Draws depth as the light sees it. Hidden layers are not tested, because the map serves every
// camera; transparent meshes and water are not drawn and so cast nothing.
void GlRenderer::drawShadowMap() {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // Pushes the stored depth slightly away from the light, so that rounding does not make lit
  // surfaces shadow themselves. It is switched off below to keep later passes unshifted.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  shadow_.use();
  shadow_.set("uViewProj", lightViewProj_);
  if (staticShadowIndices_ > 0) {
    glBindVertexArray(static_.vao);
    setStaticConstants();
    glDrawElements(GL_TRIANGLES, staticShadowIndices_, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  for (const GroupRange& r : ranges_) {
    if (r.casters == 0) continue;
    const GpuMesh& m = mesh(r.meshKey);
    glBindVertexArray(m.vao);
    bindInstances(static_cast<std::size_t>(r.first));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, r.casters);
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
}

// Sets the uniforms that the scene and water programs share. Callers make the program current
// first, and the values hold for one view only.
void GlRenderer::setLighting(GlProgram& p, const View& v) {
  static const RenderSettings defaults;
  const RenderSettings& s = frame_.settings ? *frame_.settings : defaults;
  const FrameLights& l = frame_.lights;
  p.set("uViewProj", v.viewProj);
  p.set("uCameraPos", v.eye);
  p.set("uLightDir", l.sunDirection);
  p.set("uLightColor", l.hasSun ? l.sunColor : glm::vec3(0.0f));
  p.set("uAmbient", s.ambientColor);
  p.set("uSkyTop", s.skyTopColor);
  p.set("uSkyHorizon", s.skyHorizonColor);
  p.set("uSkyGround", s.skyGroundColor);
  p.set("uFog", glm::vec4(s.fogStart, s.fogEnd, s.fog ? 1.0f : 0.0f, 0.0f));
  p.set("uFogColor", s.fogColor);
  // Wrapped every hour because a float loses fine steps as it grows: 3725 seconds becomes 125.
  p.set("uTime", static_cast<float>(std::fmod(frame_.time, 3600.0)));
  p.set("uLightViewProj", lightViewProj_);
  p.set("uShadowStrength", shadowActive_ ? l.shadowStrength : 0.0f);
  // The size is 0 when the map is off, and the lower bound of 1 avoids dividing by it.
  p.set("uShadowTexel", 1.0f / static_cast<float>(std::max(shadowSize_, 1)));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  p.set("uShadowMap", 0);
  // The shader arrays hold four lights. The first four in collected order are used, further ones
  // are dropped, and unused slots stay zero with uPointCount giving the number set.
  glm::vec4 pos[4] = {}, col[4] = {};
  int n = 0;
  for (const PointLight* pl : l.points) {
    if (n == 4) break;
    // Range travels in the w component, kept above zero even for a light whose range is 0.
    pos[n] = glm::vec4(pl->transform().position(), std::max(pl->range, 0.01f));
    col[n] = glm::vec4(pl->color * pl->intensityAt(frame_.time), 0.0f);
    ++n;
  }
  p.setArray("uPointPos", pos, 4);
  p.setArray("uPointColor", col, 4);
  p.set("uPointCount", n);
}

void GlRenderer::drawSky(const View& v, const Camera&) {
  static const RenderSettings defaults;
  const RenderSettings& s = frame_.settings ? *frame_.settings : defaults;
  // Sky covers the whole viewport and must neither be hidden by depth nor leave any; drawOpaque
  // turns the depth test on again.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  GlProgram& sky = skyProgram();
  sky.use();
  sky.set("uInvViewProj", glm::inverse(v.viewProj));
  sky.set("uCameraPos", v.eye);
  sky.set("uLightDir", frame_.lights.sunDirection);
  sky.set("uLightColor", frame_.lights.hasSun ? frame_.lights.sunColor : glm::vec3(0.0f));
  sky.set("uSkyTop", s.skyTopColor);
  sky.set("uSkyHorizon", s.skyHorizonColor);
  sky.set("uSkyGround", s.skyGroundColor);
  sky.set("uSun", s.sun && frame_.lights.hasSun ? 1.0f : 0.0f);
  sky.set("uTime", static_cast<float>(std::fmod(frame_.time, 3600.0)));
  // No vertex attributes are supplied for these three vertices, but a core profile still refuses
  // to draw without a bound VAO.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

void GlRenderer::drawOpaque(const View& v) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  GlProgram& scene = sceneProgram();
  scene.use();
  setLighting(scene, v);
  if (static_.indexCount > 0) {
    glBindVertexArray(static_.vao);
    setStaticConstants();
    glDrawElements(GL_TRIANGLES, static_.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  for (const GroupRange& r : ranges_) {
    // A group with layer -1 is never hidden; any other is skipped or drawn as a whole.
    if (v.hides(r.layer)) continue;
    const GpuMesh& m = mesh(r.meshKey);
    glBindVertexArray(m.vao);
    bindInstances(static_cast<std::size_t>(r.first));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, r.count);
    ++stats_.drawCalls;
    stats_.instances += r.count;
  }
  // Assigned, not added, so several cameras do not multiply the figure as they do the instance
  // count.
  stats_.staticTriangles = static_.indexCount / 3;
  glBindVertexArray(0);
}

void GlRenderer::drawWater(const View& v) {
  if (frame_.water.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  GlProgram& water = waterProgram();
  water.use();
  setLighting(water, v);
  glBindVertexArray(waterGrid_.vao);
  for (const WaterSurface* w : frame_.water) {
    water.set("uModel", w->transform().localToWorld());
    water.set("uSize", w->size);
    // The wave number is 2 pi over the wavelength: a length of 4 gives about 1.571. The lower
    // bound of 0.01 keeps a zero length from dividing by zero.
    float k = 6.2831853f / std::max(w->waveLength, 0.01f);
    water.set("uWave", glm::vec3(w->waveHeight, k, w->waveSpeed));
    water.set("uDeep", w->color);
    water.set("uShallow", w->shallowColor);
    glDrawElements(GL_TRIANGLES, waterGrid_.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace kb
