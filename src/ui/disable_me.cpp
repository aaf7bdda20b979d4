/*
 * Waits `time` seconds, then destroys or deactivates the owner; `destroy` is read after the wait,
 * not before.
 */
#include "ui/disable_me.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

void DisableMe::describe(kb::TypeBuilder<DisableMe>& t) {
  t.field("destroy", &DisableMe::destroy).field("time", &DisableMe::time);
}

kb::Routine DisableMe::Disable() {
  co_await kb::wait(time);
  if (destroy)
    world().destroy(&object());
  else
    object().setActive(false);
}
