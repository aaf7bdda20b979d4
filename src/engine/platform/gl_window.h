#pragma once
// GlWindow: an SDL window with an OpenGL 3.3 core (or GLES 3.0) context, current on the calling
// thread while the window lives. `offscreen` asks SDL for its off-screen video driver (an EGL
// pbuffer: no display needed, nothing shown); the window loop uses a visible, resizable one.
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace kb {

struct GlWindowConfig {
  std::string title = "Keepblade";
  int width = 1280, height = 720;  // window size in screen coordinates
  bool offscreen = false;
  bool visible = true;
  bool resizable = true;
  bool fullscreen = false;
  bool highDpi = true;
  bool gles = false;  // GLES 3.0 instead of desktop 3.3 core
  bool vsync = true;
};

class GlWindow {
 public:
  // Returns nullptr with a one-line reason when no window or context can be made.
  static std::unique_ptr<GlWindow> open(const GlWindowConfig& config, std::string* error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  glm::ivec2 windowSize() const;    // screen coordinates (what mouse events report)
  glm::ivec2 drawableSize() const;  // pixels (what the renderer draws)
  void swap();
  // Makes this window's context current again (after another context was used).
  void makeCurrent();
  void setFullscreen(bool on);
  // The icon the desktop shows for the window: 8-bit RGBA rows, top row first.
  void setIcon(const unsigned char* rgba, int width, int height);
  bool fullscreen() const;
  bool vsync() const;
  bool gles() const;
  // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
  std::string driver() const;
  // The SDL_Window, for the platform's own SDL calls.
  void* sdlWindow() const;

 private:
  struct Impl;
  explicit GlWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kb
