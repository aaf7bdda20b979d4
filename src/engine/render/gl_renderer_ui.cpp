// The UI canvases over the whole frame: one alpha-blended pass without depth, quads in the
// canvases' order, one draw call per run of quads that sample the same atlas.
#include <epoxy/gl.h>

#include "engine/render/gl_renderer.h"

#ifdef KB_RENDER_HAS_UI
#include "engine/ui/ui_draw_list.h"
#endif

namespace kb {

// Draws the UI quads built from the world and releases the GL objects used for them. On the first
// frame that has quads, drawUi creates the vertex array; it then refreshes stale atlas textures,
// expands the quads into one streamed vertex buffer and walks that buffer in runs. Blending is off
// and depth writes are on again when it finishes. Without KB_RENDER_HAS_UI, drawing is an empty
// stub while destroyUi is still compiled. Both need the renderer's GL context to be current.
void GlRenderer::destroyUi() {
  for (unsigned& t : uiTextures_)
    if (t) glDeleteTextures(1, &t);
  if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
  if (uiVbo_) glDeleteBuffers(1, &uiVbo_);
  uiVao_ = uiVbo_ = 0;
}

#ifndef KB_RENDER_HAS_UI
void GlRenderer::drawUi(World&) {}
#else
void GlRenderer::drawUi(World& world) {
  UiDrawList list = buildUiDrawList(world, glm::vec2(static_cast<float>(width_), static_cast<float>(height_)));
  stats_.uiQuads = static_cast<int>(list.quads.size());
  // The count is stored before this return, so a frame without UI reports zero quads instead of
  // the previous frame's number.
  if (list.quads.empty()) return;
  if (!uiVao_) {
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // A vertex is 32 bytes: position at byte 0, uv at 8, colour at 16. The order must match the
    // floats appended to uiScratch_ below.
    const GLsizei s = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, s, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
  }
  // Atlases: uploaded on first use and whenever their version changes.
  UiAtlases& atlases = UiAtlases::instance();
  static_assert(kUiTextureCount == static_cast<int>(sizeof(uiTextures_) / sizeof(uiTextures_[0])));
  for (int i = 0; i < kUiTextureCount; ++i) {
    const UiImage& img = atlases.image(static_cast<UiTexture>(i));
    if (img.width <= 0 || img.height <= 0) continue;
    // The separate flag forces the first upload even when the image's version happens to equal the
    // stored one.
    if (uiUploaded_[i] && uiVersions_[i] == img.version) continue;
    if (!uiTextures_[i]) glGenTextures(1, &uiTextures_[i]);
    glBindTexture(GL_TEXTURE_2D, uiTextures_[i]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // Only level 0 is uploaded; GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    uiVersions_[i] = img.version;
    uiUploaded_[i] = true;
  }

  uiScratch_.clear();
  uiScratch_.reserve(list.quads.size() * 6 * 8);
  static const int corner[6] = {0, 1, 2, 0, 2, 3};
  for (const UiQuad& q : list.quads)
    for (int c : corner)
      uiScratch_.insert(uiScratch_.end(), {q.v[c].pos.x, q.v[c].pos.y, q.v[c].uv.x, q.v[c].uv.y, q.color.r, q.color.g,
                                           q.color.b, q.color.a});
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  std::size_t bytes = uiScratch_.size() * sizeof(float);
  // Storage grows at least twofold, so a slowly growing UI seldom reallocates: 100 quads take
  // 19200 bytes, and 110 then need 21120 but get 38400.
  if (bytes > uiCapacity_) {
    uiCapacity_ = std::max(bytes, uiCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), uiScratch_.data());

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE for the source so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
  // = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ui_.use();
  ui_.set("uScreen", glm::vec2(static_cast<float>(width_), static_cast<float>(height_)));
  ui_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  std::size_t start = 0;
  while (start < list.quads.size()) {
    UiTexture t = list.quads[start].texture;
    // Only neighbours are joined, which keeps the painting order: textures A, A, B, A give three
    // draws starting at vertices 0, 12 and 18.
    std::size_t end = start + 1;
    while (end < list.quads.size() && list.quads[end].texture == t) ++end;
    glBindTexture(GL_TEXTURE_2D, uiTextures_[static_cast<int>(t)]);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
    ++stats_.drawCalls;
    start = end;
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}
#endif

}  // namespace kb
