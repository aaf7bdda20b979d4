#pragma once
// Off-screen capture: runs the World at a fixed step for `seconds` of game time, renders one
// frame of `width` × `height` pixels without showing anything, and writes it as a PNG. SDL's
// off-screen video driver (an EGL pbuffer on Mesa) makes the context, so no display is needed;
// when that driver is missing, a hidden window on the regular driver is used instead.
#include <string>

namespace kb {

class World;

struct ScreenshotOptions {
  std::string file;                // PNG path; missing parent folders are created
  int width = 1280, height = 720;  // pixels
  float seconds = 0.0f;            // game time to run before the capture
  float step = 1.0f / 60.0f;       // real delta of each frame
  int samples = 4;
};

// Returns false after printing one line on standard error (no GL context, unwritable file).
bool captureScreenshot(World& world, const ScreenshotOptions& options);

}  // namespace kb
