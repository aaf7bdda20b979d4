#pragma once
// The host the game runs on: a Linux desktop, or a web browser (and node, for headless runs of the
// web build). What differs between them is behind these few calls, one source file per host
// (host_desktop.cpp, host_web.cpp), chosen by the build.
#include <functional>
#include <optional>
#include <string>

namespace kb::host {

// True when a window can be shown: on the desktop an X11 or Wayland display is reachable; in a
// browser the page's canvas is always there (under node there is none).
bool displayAvailable();

// True when the host paces the frames itself (the browser's animation frames): the loop sets no
// swap interval and sleeps no frame cap, and the GL context is OpenGL ES 3.0 (WebGL2).
bool pacesFrames();

// One pass of a loop: returns the seconds to wait before the next pass, or nullopt to end.
using FramePass = std::function<std::optional<double>()>;

// Runs `pass` until it ends, then `finished`. The desktop loops here and returns after
// `finished`; the browser calls `pass` on each animation frame and this call never returns to its
// caller (its stack stays as it is, so what the caller made lives on while the game runs).
void runFrames(FramePass pass, std::function<void()> finished);

// Hands a checked address to the host's browser (SDL_OpenURL, that is xdg-open, on the desktop;
// window.open in a browser). False, with `why`, when it could not be started.
bool openAddress(const std::string& url, std::string& why);

// After the key-value store wrote its file under `folder`: the browser copies the file system's
// saves to its own storage (IndexedDB) at once, so a reload or a closed tab keeps them.
void filesWritten(const std::string& folder);

}  // namespace kb::host
