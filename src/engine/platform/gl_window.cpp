/*
 * Opens an SDL window with a GL context and hands it out only when both exist. open() starts
 * video, sets the attributes, then makes the window, the context and the swap interval, keeping
 * the handles in an Impl. The finished GlWindow takes that Impl over, and destroying it undoes
 * whatever was reached. The other methods use the handles without checks, since open() is the one
 * place that builds a GlWindow.
 */
#include "engine/platform/gl_window.h"

#include <SDL.h>

namespace kb {

struct GlWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool fullscreen = false;
  bool vsync = false;
  bool gles = false;
  // Releases in reverse order of creation, then balances the one successful SDL_InitSubSystem in
  // open(). The null checks serve an Impl dropped halfway, when the window or context could not be
  // made.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

GlWindow::GlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlWindow::~GlWindow() = default;

std::unique_ptr<GlWindow> GlWindow::open(const GlWindowConfig& c, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<GlWindow> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  // SDL picks its driver when video starts, so the hint is set only if video is not running yet.
  if (c.offscreen && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  int initResult = SDL_InitSubSystem(SDL_INIT_VIDEO);
  // Reset at once, so that a later open() without offscreen, such as the screenshot's second try,
  // gets the regular driver.
  if (c.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (initResult != 0) return fail(c.offscreen ? "no off-screen video driver" : "no video driver");
  // Made only after video has started, because its destructor quits the video subsystem.
  auto impl = std::make_unique<Impl>();
  // Attributes are global to SDL and take effect when the window and context are created, so
  // leftovers are cleared and all are set before both.
  SDL_GL_ResetAttributes();
  if (c.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (!c.visible || c.offscreen) flags |= SDL_WINDOW_HIDDEN;
  if (c.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (c.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (c.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window =
      SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width, c.height, flags);
  if (!impl->window) return fail("cannot open a window");
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) return fail(c.gles ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context");
  SDL_GL_MakeCurrent(impl->window, impl->context);
  impl->gles = c.gles;
  impl->fullscreen = c.fullscreen;
  // Adaptive vsync first, then plain vsync; the loop caps the frame rate itself when neither works.
  impl->vsync = c.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  if (!c.vsync) SDL_GL_SetSwapInterval(0);
  return std::unique_ptr<GlWindow>(new GlWindow(std::move(impl)));
}

glm::ivec2 GlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return {w, h};
}

glm::ivec2 GlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {w, h};
}

void GlWindow::swap() { SDL_GL_SwapWindow(impl_->window); }
void GlWindow::makeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->context); }

void GlWindow::setFullscreen(bool on) {
  // The flag changes only when SDL made the switch, so fullscreen() keeps telling the state
  // actually reached.
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) impl_->fullscreen = on;
}

bool GlWindow::fullscreen() const { return impl_->fullscreen; }
bool GlWindow::vsync() const { return impl_->vsync; }
bool GlWindow::gles() const { return impl_->gles; }
std::string GlWindow::driver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}
void* GlWindow::sdlWindow() const { return impl_->window; }

}  // namespace kb
