#pragma once
// Renderer: draws a World with OpenGL 3.3 core (or GLES 3.0) into the current context's
// framebuffer. It owns every GL object it makes, so it must be created, used and destroyed
// while the same context is current. Game code never sees it: the platform's window loop and
// screenshot capture drive it.
//
// A frame: collect the world's cameras, lights and renderers (CPU), update the static batch, draw
// the shadow map of the main camera's surroundings, then for each camera in depth order: clear
// (sky or colour), opaque meshes, water, transparent meshes, particles, trails and bars; then
// the UI canvases over the whole target; then resolve the multisampled target.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kb {

class World;
class GlRenderer;
struct RenderQuality;

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;        // moving mesh instances drawn (all cameras)
  int staticTriangles = 0;  // in the static batch
  int staticRebuilds = 0;   // times the static batch was rebuilt since init
  int uiQuads = 0;
  double prepareMs = 0;  // CPU: collecting the world, batching, packing instances and effects
  double submitMs = 0;   // CPU: issuing the GL calls, up to the final resolve
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current context. `gles` selects the GLSL ES 3.00 dialect for the shaders.
  // Returns false with a one-line reason when the context is unusable or a shader fails.
  bool init(std::string* error, bool gles = false);
  bool ready() const;
  // The most multisampling the caller allows (0 = off); the quality preset may use fewer. Takes
  // effect with the next frame.
  void setSamples(int samples);
  // The quality preset in use: the `graphics_quality` setting, read again at each render().
  const RenderQuality& quality() const;

  // Renders one frame of `width` × `height` pixels. With `present`, the frame is also copied to
  // the context's default framebuffer (swap afterwards); without it, it stays for readPixels().
  void render(World& world, int width, int height, bool present = true);
  // Waits until the GPU has finished (for timing).
  void finish();
  // The last rendered frame as RGBA8 rows, top row first.
  std::vector<std::uint8_t> readPixels() const;
  int width() const;
  int height() const;
  const RenderStats& stats() const;

 private:
  std::unique_ptr<GlRenderer> gl_;
};

}  // namespace kb
