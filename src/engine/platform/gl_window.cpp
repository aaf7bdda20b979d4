#include "engine/platform/gl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

#include "engine/platform/host.h"

namespace kb {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Whether an X11 window manager that follows the desktop conventions runs. SDL's fullscreen on
// X11 asks the window manager to do it, so on a bare X server (a kiosk, Xvfb) nothing would
// happen. Xlib is reached through SDL's loader, as SDL itself reaches it: no link dependency.
bool x11HasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  static void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return true;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using RootWindow = Window (*)(Display*);
  using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                              unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  auto intern = reinterpret_cast<InternAtom>(SDL_LoadFunction(xlib, "XInternAtom"));
  auto root = reinterpret_cast<RootWindow>(SDL_LoadFunction(xlib, "XDefaultRootWindow"));
  auto get = reinterpret_cast<GetProperty>(SDL_LoadFunction(xlib, "XGetWindowProperty"));
  auto release = reinterpret_cast<Free>(SDL_LoadFunction(xlib, "XFree"));
  if (!intern || !root || !get || !release) return true;
  Display* d = info.info.x11.display;
  const Atom check = intern(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;  // no such window manager ever ran on this display
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int got = get(d, root(d), check, 0, 1, False, AnyPropertyType, &type, &format, &items, &after, &data);
  if (data) release(data);
  return got == Success && items == 1;
}
#else
bool x11HasWindowManager(SDL_Window*) { return true; }
#endif

}  // namespace

struct GlWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool fullscreen = false;
  // Fullscreen without a window manager: a borderless window over the display, and the
  // window's place to go back to.
  bool filling = false;
  SDL_Rect windowed{0, 0, 0, 0};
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
  if (c.offscreen && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  int initResult = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (c.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (initResult != 0) return fail(c.offscreen ? "no off-screen video driver" : "no video driver");
  auto impl = std::make_unique<Impl>();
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
  impl->window =
      SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width, c.height, flags);
  if (!impl->window) return fail("cannot open a window");
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) return fail(c.gles ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context");
  SDL_GL_MakeCurrent(impl->window, impl->context);
  impl->gles = c.gles;
  // Adaptive vsync first, then plain vsync; the loop caps the frame rate itself when neither works.
  // A host that paces the frames itself (a browser) draws at its display's rate.
  if (host::pacesFrames()) {
    impl->vsync = true;
  } else {
    impl->vsync = c.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!c.vsync) SDL_GL_SetSwapInterval(0);
  }
  std::unique_ptr<GlWindow> made(new GlWindow(std::move(impl)));
  // Made windowed first: fullscreen takes the path F11 takes, which works with or without a
  // window manager.
  if (c.fullscreen && !c.offscreen) made->setFullscreen(true);
  return made;
}

void GlWindow::setIcon(const unsigned char* rgba, int width, int height) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(impl_->window, icon);  // SDL keeps its own copy
  SDL_FreeSurface(icon);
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
  Impl& m = *impl_;
  if (on == m.fullscreen) return;
  if (!on && m.filling) {
    SDL_SetWindowBordered(m.window, SDL_TRUE);
    SDL_SetWindowSize(m.window, m.windowed.w, m.windowed.h);
    SDL_SetWindowPosition(m.window, m.windowed.x, m.windowed.y);
    m.filling = false;
    m.fullscreen = false;
    return;
  }
  if (on && !x11HasWindowManager(m.window)) {
    // Nobody to ask: the window itself covers the display it is on.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m.window)), &bounds) != 0) return;
    SDL_GetWindowPosition(m.window, &m.windowed.x, &m.windowed.y);
    SDL_GetWindowSize(m.window, &m.windowed.w, &m.windowed.h);
    SDL_SetWindowBordered(m.window, SDL_FALSE);
    SDL_SetWindowPosition(m.window, bounds.x, bounds.y);
    SDL_SetWindowSize(m.window, bounds.w, bounds.h);
    SDL_RaiseWindow(m.window);
    m.filling = true;
    m.fullscreen = true;
    return;
  }
  if (SDL_SetWindowFullscreen(m.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) m.fullscreen = on;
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
