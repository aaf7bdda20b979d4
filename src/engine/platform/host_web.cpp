// The browser host (and node, for the web build's headless runs): the page's canvas, frames on
// the browser's animation frames, addresses through window.open, saves copied to IndexedDB by the
// page's glue (web/keepblade_glue.js).
#include <emscripten.h>

#include <utility>

#include "engine/platform/host.h"

namespace kb::host {

namespace {

struct Frames {
  FramePass pass;
  std::function<void()> finished;
};

void onAnimationFrame(void* arg) {
  auto* frames = static_cast<Frames*>(arg);
  if (frames->pass()) return;
  emscripten_cancel_main_loop();
  std::function<void()> finished = std::move(frames->finished);
  delete frames;
  finished();
}

}  // namespace

bool displayAvailable() {
  return EM_ASM_INT({ return typeof window != 'undefined' && typeof document != 'undefined' ? 1 : 0; }) != 0;
}

bool pacesFrames() { return true; }

void runFrames(FramePass pass, std::function<void()> finished) {
  // Owned by the main loop until the game ends; fps 0 follows requestAnimationFrame, and the
  // simulated infinite loop leaves the caller's stack in place.
  auto* frames = new Frames{std::move(pass), std::move(finished)};
  emscripten_set_main_loop_arg(onAnimationFrame, frames, 0, 1);
}

bool openAddress(const std::string& url, std::string& why) {
  const int opened = EM_ASM_INT(
      {
        if (typeof window == 'undefined') return 0;
        window.open(UTF8ToString($0), '_blank', 'noopener');
        return 1;
      },
      url.c_str());
  if (!opened) why = "no browser window";
  return opened != 0;
}

void filesWritten(const std::string& folder) {
  EM_ASM(
      {
        if (Module['kbSaveWritten']) Module['kbSaveWritten'](UTF8ToString($0));
      },
      folder.c_str());
}

}  // namespace kb::host
