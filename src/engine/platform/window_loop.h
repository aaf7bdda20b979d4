#pragma once
// The real-time loop in a window. Each pass: SDL events -> Input feeding calls and WindowState ->
// World::frame(real delta) -> render -> swap. F11 toggles full screen, and so does a change of the
// `fullscreen` setting; closing the window, World::quit() or WindowState::requestQuit() ends the
// loop after the frame. Vsync when the driver allows it, and a frame cap that holds with or
// without it; both follow the graphics quality each frame.
#include <string>

namespace kb {

class World;

struct WindowOptions {
  std::string title = "Keepblade";
  int width = 1280, height = 720;  // initial window size (screen coordinates)
  bool fullscreen = false;
  bool vsync = true;
  int maxFps = 120;      // 0: no cap
  int samples = 4;       // multisampling of the 3D view
  float maxSeconds = 0;  // > 0: end after this much real time (smoke tests)
};

// Runs until the window is closed or the game asks to quit. The World's scene must be loaded;
// its Input service (engine/input), when installed, receives the events. Returns 0 after a normal
// end, 1 when no window or GL context could be made (one line on standard error says why).
int runWindowed(World& world, const WindowOptions& options);

// True when a real display can show a window (X11 or Wayland is reachable).
bool displayAvailable();

}  // namespace kb
