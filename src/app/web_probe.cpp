// The web build's window for the page's tests: where a named object of the interface is on the
// canvas, so a browser test can put a real finger on it. It reads the same layout a tap of an
// input script reads, and changes nothing.
#include <emscripten.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/screen_locator.h"

// Writes the centre (canvas pixels, origin top-left) to out[0], out[1]; 0 when not on screen.
extern "C" EMSCRIPTEN_KEEPALIVE int keepblade_locate(const char* name, float* out) {
  kb::World* world = kb::World::currentOrNull();
  kb::ScreenLocator* locator = world ? world->service<kb::ScreenLocator>() : nullptr;
  if (!locator || !name) return 0;
  const kb::ScreenSpot spot = locator->locate(name);
  if (!spot.centre) return 0;
  out[0] = spot.centre->x;
  out[1] = spot.centre->y;
  return 1;
}

// Writes the world position of the active object tagged `tag` ("Player": the hero) to out[0..2];
// 0 when there is none. Inactive ones (a menu's model kept for later) do not count.
extern "C" EMSCRIPTEN_KEEPALIVE int keepblade_tagged_position(const char* tag, float* out) {
  kb::World* world = kb::World::currentOrNull();
  if (!world || !tag) return 0;
  for (const auto& object : world->objects()) {
    if (object->isDestroyed() || !object->activeInHierarchy() || !object->compareTag(tag)) continue;
    const glm::vec3 p = object->transform().position();
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    return 1;
  }
  return 0;
}
