#include "engine/platform/system_pointer.h"

#include <SDL.h>

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace kb {

namespace {
bool& shown() {
  static bool v = true;
  return v;
}
}  // namespace

void SystemPointer::setVisible(bool visible) {
  shown() = visible;
  // Play hides the pointer; with mouse look set to captured it is captured then, and every panel
  // that shows it frees it again.
  if (World* w = World::currentOrNull())
    if (Input* in = w->service<Input>()) in->setPointerCaptured(!visible);
  // Only a run with a window has video up; headless runs and captures never start it.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  Trace::emit("pointer", {{"visible", visible}});
}

bool SystemPointer::visible() { return shown(); }

}  // namespace kb
