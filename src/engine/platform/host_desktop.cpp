// The desktop host: X11 or Wayland, a frame loop that sleeps off its cap, SDL_OpenURL for addresses.
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/platform/host.h"

namespace kb::host {

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wl || !*wl)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return driver != "offscreen" && driver != "dummy" && !driver.empty();
}

bool pacesFrames() { return false; }

void runFrames(FramePass pass, std::function<void()> finished) {
  while (std::optional<double> wait = pass())
    if (*wait > 0) SDL_Delay(static_cast<Uint32>(*wait * 1000.0));
  finished();
}

namespace {

// SDL_OpenURL cannot tell when xdg-open is missing (its child reports nothing back), so the PATH
// is looked through first, as exec would.
bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

// SDL starts xdg-open with the address as its one argument, without a shell, and does not wait
// for the desktop's browser. (In a process that ignores SIGCHLD, which the game does not, SDL
// opens the address but reports that it could not wait for its helper.)
bool openAddress(const std::string& url, std::string& why) {
  if (!onPath("xdg-open")) {
    why = "there is no xdg-open on the PATH (Debian's package xdg-utils)";
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    why = SDL_GetError();
    return false;
  }
  return true;
}

void filesWritten(const std::string&) {}

}  // namespace kb::host
