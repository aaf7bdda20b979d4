/*
 * Draws the last blended layers of a camera's view: translucent meshes, then particles, trails and
 * bars. The meshes reuse the instances uploadInstances has already placed in the shared buffer,
 * while the effects are built as triangles on the CPU for each camera and streamed into their own
 * buffer. Both passes test against the opaque depth, write none, and turn depth writes back on
 * when they finish.
 */
#include <algorithm>
#include <numeric>

#include <epoxy/gl.h>

#include "engine/render/gl_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_bar.h"

namespace kb {

// Translucent meshes (detector volumes, glass): back to front, one instance per draw, no depth
// writes, lit like opaque ones.
void GlRenderer::drawTransparent(const View& v) {
  if (frame_.transparent.empty()) return;
  std::vector<int> order(frame_.transparent.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<float> dist(order.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    dist[i] = glm::distance(glm::vec3(frame_.transparent[i].model[3]), v.eye);
  // Indices are sorted, not instances, because transparentKeys and the instance buffer keep the
  // collected order. Distances 3, 9 and 5 give the order 1, 2, 0.
  std::sort(order.begin(), order.end(), [&](int a, int b) { return dist[a] > dist[b]; });
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  GlProgram& scene = sceneProgram();
  scene.use();
  setLighting(scene, v);
  for (int i : order) {
    if (v.hides(frame_.transparent[i].layer)) continue;
    const GpuMesh& m = mesh(frame_.transparentKeys[i]);
    glBindVertexArray(m.vao);
    // Transparent instances follow all opaque ones in the buffer: after 12 opaque instances, index
    // 1 sits at 13.
    bindInstances(static_cast<std::size_t>(transparentFirst_ + i));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, 1);
    ++stats_.drawCalls;
    ++stats_.instances;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::drawEffects(const View& v) {
  // Rebuilt for every camera, since the geometry depends on its position and axes.
  effects_.clear();
  effects_.setCamera(v.eye, v.right, v.up);
  for (const ParticleBurst* p : frame_.particles) effects_.addParticles(*p);
  for (const TrailRenderer* t : frame_.trails) effects_.addTrail(*t, frame_.time);
  for (const WorldBar* b : frame_.bars) effects_.addBar(*b);
  const auto& bl = effects_.blended();
  const auto& ad = effects_.additive();
  if (bl.empty() && ad.empty()) return;
  // One buffer holds the blended vertices first and the additive ones right after, so the second
  // upload and the second draw both start at bl.size().
  std::size_t bytes = (bl.size() + ad.size()) * sizeof(EffectVertex);
  glBindVertexArray(effectVao_);
  glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
  // Storage at least doubles when it must grow, so a slowly rising count does not reallocate every
  // frame.
  if (bytes > effectCapacity_) {
    effectCapacity_ = std::max(bytes, effectCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectCapacity_), nullptr, GL_STREAM_DRAW);
  }
  // No empty uploads: WebGL reads a size of 0 as "the rest of the buffer" and reports an overflow.
  if (!bl.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bl.size() * sizeof(EffectVertex)), bl.data());
  if (!ad.empty())
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(bl.size() * sizeof(EffectVertex)),
                    static_cast<GLsizeiptr>(ad.size() * sizeof(EffectVertex)), ad.data());

  static const RenderSettings defaults;
  const RenderSettings& s = frame_.settings ? *frame_.settings : defaults;
  effect_.use();
  effect_.set("uViewProj", v.viewProj);
  effect_.set("uCameraPos", v.eye);
  effect_.set("uFog", glm::vec4(s.fogStart, s.fogEnd, s.fog ? 1.0f : 0.0f, 0.0f));
  effect_.set("uFogColor", s.fogColor);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  if (!bl.empty()) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    effect_.set("uAdditive", 0.0f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(bl.size()));
    ++stats_.drawCalls;
  }
  if (!ad.empty()) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    effect_.set("uAdditive", 1.0f);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(bl.size()), static_cast<GLsizei>(ad.size()));
    ++stats_.drawCalls;
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  // The next camera's depth clear needs depth writes enabled.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace kb
