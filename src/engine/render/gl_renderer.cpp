/*
 * Runs one frame of the OpenGL renderer, from the targets it draws into to the finished picture.
 * The Renderer methods forward to one GlRenderer, whose init must succeed before render does any
 * work. A render call refreshes the quality, the shadow map and the targets, collects the world
 * into frame_, uploads it, draws the shadow map and then draws the cameras in turn into msaaFbo_.
 * The picture ends in resolveFbo_, which is copied to the window on request and is also what
 * readPixels reads. The GL context must be current throughout.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <epoxy/gl.h>

#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"

namespace kb {

// --- Renderer: the public face -----------------------------------------------------------------

Renderer::Renderer() : gl_(std::make_unique<GlRenderer>()) {}
// Defaulted here, where GlRenderer is a complete type, because the unique_ptr needs that to delete
// it.
Renderer::~Renderer() = default;
bool Renderer::init(std::string* error, bool gles) { return gl_->init(error, gles); }
bool Renderer::ready() const { return gl_->ready(); }
void Renderer::setSamples(int samples) { gl_->setSamples(samples); }
const RenderQuality& Renderer::quality() const { return gl_->quality(); }
void Renderer::render(World& world, int width, int height, bool present) { gl_->render(world, width, height, present); }
void Renderer::finish() { gl_->finish(); }
std::vector<std::uint8_t> Renderer::readPixels() const { return gl_->readPixels(); }
int Renderer::width() const { return gl_->width(); }
int Renderer::height() const { return gl_->height(); }
const RenderStats& Renderer::stats() const { return gl_->stats(); }

// --- GlRenderer --------------------------------------------------------------------------------

GlRenderer::~GlRenderer() {
  // Without a finished init there may be no usable context to call, so no GL function is touched.
  if (!ready_) return;
  destroyTargets();
  destroyUi();
  auto drop = [](GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = GpuMesh{};
  };
  for (auto& [k, m] : meshes_) drop(m);
  drop(waterGrid_);
  drop(static_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (effectVao_) glDeleteVertexArrays(1, &effectVao_);
  if (effectVbo_) glDeleteBuffers(1, &effectVbo_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

// The order matters: the flag gles_ picks the shader dialect before the programs are built, and
// ready_ is set last, so render and readPixels do nothing after a failed init.
bool GlRenderer::init(std::string* error, bool gles) {
  gles_ = gles;
  int version = epoxy_gl_version();
  bool isEs = !epoxy_is_desktop_gl();
  // Versions are counted as major * 10 + minor: a desktop 3.2 context gives 32 and is refused,
  // while an ES 3.0 context gives 30 and passes.
  if (version < 30 || (!isEs && version < 33)) {
    if (error)
      *error = "OpenGL 3.3 core or GLES 3.0 is needed, the context offers " + std::to_string(version / 10) + "." +
               std::to_string(version % 10);
    return false;
  }
  // An ES context forces the ES shaders whatever the caller asked for; a desktop context keeps the
  // caller's choice.
  if (isEs) gles_ = true;
  if (!buildPrograms(error)) return false;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);

  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &effectVao_);
  glGenBuffers(1, &effectVbo_);
  // The VAO remembers this layout together with the buffer name, so drawEffects can give
  // effectVbo_ new storage later without setting the attributes again.
  glBindVertexArray(effectVao_);
  glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
  const GLsizei es = sizeof(EffectVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, es, reinterpret_cast<void*>(offsetof(EffectVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, es, reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, es, reinterpret_cast<void*>(offsetof(EffectVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, es, reinterpret_cast<void*>(offsetof(EffectVertex, shape)));
  glBindVertexArray(0);

  const GLubyte* rendererName = glGetString(GL_RENDERER);
  qualitySetting_ = QualitySetting(rendererName ? reinterpret_cast<const char*>(rendererName) : "");
  quality_ = qualitySetting_.current();
  ensureShadowMap(quality_.shadowMapSize);
  // A size of 0 means shadows are off and leaves no framebuffer, which is not an error; only a map
  // that was asked for and could not be made fails init.
  if (quality_.shadowMapSize > 0 && !shadowFbo_) {
    if (error) *error = "the shadow-map framebuffer is incomplete";
    return false;
  }
  waterGrid_ = upload(MeshBuilder::grid(96));
  ready_ = true;
  return true;
}

// Shadow map: a depth texture compared in the shader (hardware filtered). Made again when the
// quality asks for another size; size 0 frees it.
void GlRenderer::ensureShadowMap(int size) {
  // Runs every frame, so an unchanged size returns at once. A size whose framebuffer came out
  // incomplete has shadowFbo_ at 0 and is tried again.
  if (size == shadowSize_ && (size == 0 || shadowFbo_)) return;
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  shadowFbo_ = shadowTex_ = 0;
  shadowSize_ = size;
  if (size <= 0) return;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling now yields the result of a comparison instead of a depth: 1 where the reference is no
  // farther from the light than the stored depth, 0 behind it, and with linear filtering a mix of
  // neighbouring results.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  GLenum none = GL_NONE;
  // The framebuffer has no colour attachment, and desktop GL 3.3 counts a draw or read buffer that
  // names a missing attachment as incomplete.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Both names go back to 0 together: a zero shadowFbo_ is what init reports as a failure and what
  // computeShadowMatrix takes as having no shadows.
  if (!complete) {
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    shadowFbo_ = shadowTex_ = 0;
  }
}

// Clearing the names as well as deleting the objects makes a second call harmless, and the zero
// msaaFbo_ forces ensureTargets to build everything again.
void GlRenderer::destroyTargets() {
  unsigned fbos[3] = {msaaFbo_, scaledFbo_, resolveFbo_};
  for (unsigned& fb : fbos)
    if (fb) glDeleteFramebuffers(1, &fb);
  unsigned rbs[4] = {msaaColor_, msaaDepth_, scaledColor_, resolveColor_};
  for (unsigned& rb : rbs)
    if (rb) glDeleteRenderbuffers(1, &rb);
  msaaFbo_ = scaledFbo_ = resolveFbo_ = msaaColor_ = msaaDepth_ = scaledColor_ = resolveColor_ = 0;
  width_ = height_ = sceneW_ = sceneH_ = 0;
}

void GlRenderer::ensureTargets(int width, int height) {
  // The lowest of the requested count, the quality's limit and the driver's maximum wins: 4 wanted
  // with a quality limit of 2 gives 2. A result of 0 makes msaaFbo_ an ordinary single-sampled
  // target.
  int samples = std::clamp(std::min(wantSamples_, quality_.msaaSamples), 0, maxSamples_);
  float scale = std::clamp(quality_.resolutionScale, 0.1f, 1.0f);
  // At a scale of 0.75 a 1280 x 720 frame draws its scene at 960 x 540. The floor of 1 keeps a
  // tiny window from asking for an empty renderbuffer.
  int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  // Called every frame; storage is made again only when the window, the scaled size or the sample
  // count has changed.
  if (width == width_ && height == height_ && sw == sceneW_ && sh == sceneH_ && samples == samples_ && msaaFbo_) return;
  destroyTargets();
  width_ = width;
  height_ = height;
  sceneW_ = sw;
  sceneH_ = sh;
  samples_ = samples;
  glGenRenderbuffers(1, &msaaColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, sw, sh);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, sw, sh);
  glGenFramebuffers(1, &msaaFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  glGenRenderbuffers(1, &resolveColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  // A multisampled target resolves only at its own size: a scaled one goes through scaledFbo_.
  if (samples > 0 && (sw != width || sh != height)) {
    // With no multisampling this step is left out, since resolveScene can then stretch msaaFbo_
    // directly.
    glGenRenderbuffers(1, &scaledColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, scaledColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, sw, sh);
    glGenFramebuffers(1, &scaledFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaledColor_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The 3D view into resolveFbo_ at full size, stretched with linear filtering when scaled.
void GlRenderer::resolveScene() {
  unsigned from = msaaFbo_;
  if (scaledFbo_) {
    // The first blit only merges the samples, so source and destination have the same size; the
    // second one below does the stretching.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaledFbo_);
    glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    from = scaledFbo_;
  }
  bool scaled = sceneW_ != width_ || sceneH_ != height_;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                    scaled ? GL_LINEAR : GL_NEAREST);
}

// Turns a camera's viewport fractions into scene pixels: on a 1280 x 720 scene, (0.5, 0, 0.5, 1)
// becomes x 640, y 0, w 640, h 720. These are pixels of the scaled scene, not of the window. Width
// and height stay at least 1, so the aspect ratio never divides by zero.
GlRenderer::View GlRenderer::viewOf(const Camera& cam) const {
  View v;
  glm::vec4 r = cam.viewport;
  v.x = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * static_cast<float>(sceneW_)));
  v.y = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * static_cast<float>(sceneH_)));
  v.w = std::max(1, static_cast<int>(std::lround(std::clamp(r.z, 0.0f, 1.0f) * static_cast<float>(sceneW_))));
  v.h = std::max(1, static_cast<int>(std::lround(std::clamp(r.w, 0.0f, 1.0f) * static_cast<float>(sceneH_))));
  float aspect = static_cast<float>(v.w) / static_cast<float>(v.h);
  v.viewProj = cam.projectionMatrix(aspect) * cam.viewMatrix();
  const Transform& t = cam.transform();
  v.eye = t.position();
  // The picture's own axes (a shaken view turns them), for what is drawn facing the eye.
  const glm::quat turn = cam.viewRotation();
  v.right = glm::normalize(turn * glm::vec3(1.0f, 0.0f, 0.0f));
  v.up = glm::normalize(turn * glm::vec3(0.0f, 1.0f, 0.0f));
  v.forward = glm::normalize(turn * glm::vec3(0.0f, 0.0f, 1.0f));
  v.hiddenLayers = cam.hiddenLayerBits();
  return v;
}

// Draws nothing for an empty size or before init has succeeded. With present false the frame still
// ends in resolveFbo_, ready for readPixels.
void GlRenderer::render(World& world, int width, int height, bool present) {
  if (!ready_ || width <= 0 || height <= 0) return;
  // The other figures start from zero each frame; this one is a running total, raised by
  // uploadStatic only when the batch is rebuilt.
  int rebuilds = stats_.staticRebuilds;
  stats_ = RenderStats{};
  stats_.staticRebuilds = rebuilds;
  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  quality_ = qualitySetting_.current();
  ensureShadowMap(quality_.shadowMapSize);
  ensureTargets(width, height);
  collector_.collect(world, frame_);
  uploadStatic();
  uploadInstances();
  auto t1 = Clock::now();
  // Must come before any scene drawing: it sets shadowActive_, which chooses the shader variant
  // for every camera of this frame.
  computeShadowMatrix();
  if (shadowActive_) drawShadowMap();

  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glViewport(0, 0, sceneW_, sceneH_);
  // glClear obeys the scissor box and the write masks, so both are reset to let the whole target
  // be cleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // This colour stays visible wherever no camera's viewport covers the target.
  glm::vec3 fog = frame_.settings ? frame_.settings->skyHorizonColor : RenderSettings().skyHorizonColor;
  glClearColor(fog.r, fog.g, fog.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (Camera* cam : frame_.cameras) {
    View v = viewOf(*cam);
    glViewport(v.x, v.y, v.w, v.h);
    // The viewport does not limit glClear, but the scissor does, so one camera's clear leaves the
    // other cameras' rectangles alone.
    glScissor(v.x, v.y, v.w, v.h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (cam->clearFlags == Camera::Clear::Color) {
      glClearColor(cam->clearColor.r, cam->clearColor.g, cam->clearColor.b, cam->clearColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      // Colour is kept here, so a camera that draws no sky lays its picture over what earlier
      // cameras drew, with fresh depth.
      glClear(GL_DEPTH_BUFFER_BIT);
      if (cam->clearFlags == Camera::Clear::Sky) drawSky(v, *cam);
    }
    // Opaque meshes go first because they write depth; the three blended passes after them test
    // against it but write none.
    drawOpaque(v);
    drawWater(v);
    drawTransparent(v);
    drawEffects(v);
    glDisable(GL_SCISSOR_TEST);
  }
  // At full scale the UI shares the view's target (and its multisampling) as it always has.
  bool fullScale = sceneW_ == width_ && sceneH_ == height_;
  if (!fullScale) {
    resolveScene();
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  }
  glViewport(0, 0, width_, height_);
  // A picture of the world alone (the menu's level pictures) leaves the interface out.
  if (!Settings::instance().getBool("hide_interface", false)) drawUi(world);

  // Both spans are time on the CPU, since GL queues the drawing. At full scale the resolve falls
  // after this point, while at a smaller scale submitMs includes it.
  auto t2 = Clock::now();
  stats_.prepareMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
  stats_.submitMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
  if (fullScale) resolveScene();
  if (present) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
}

void GlRenderer::finish() { glFinish(); }

// Returns the last frame as tightly packed RGBA rows from the top down, or an empty vector before
// the first frame. Reading waits for GL to finish drawing it.
std::vector<std::uint8_t> GlRenderer::readPixels() const {
  std::vector<std::uint8_t> out;
  if (!ready_ || width_ <= 0) return out;
  out.resize(static_cast<std::size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom-up; images run top-down.
  std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, and the middle row
  // stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = out.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = out.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // Blending also changes the target's alpha: a half-transparent surface over an opaque one leaves
  // 0.5 * 0.5 + 0.5 * 1 = 0.75. The image is therefore made opaque here.
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

}  // namespace kb
