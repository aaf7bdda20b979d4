#include "engine/anim/animation_events.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace kb {

AnimationEvents& AnimationEvents::instance() {
  static AnimationEvents table;
  return table;
}

int AnimationEvents::dispatch(SceneObject& object, const AnimationEvent& event) {
  int received = 0;
  auto it = handlers_.find(event.function);
  if (it != handlers_.end()) {
    // Receivers may add or remove components: walk a snapshot of the behaviours.
    std::vector<Behaviour*> targets;
    for (auto& c : object.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get()))
        if (!b->isDestroyed()) targets.push_back(b);
    for (Behaviour* b : targets) {
      if (b->isDestroyed() || !b->isActiveAndEnabled()) continue;
      for (const Handler& h : it->second)
        if (h(*b, event.arg)) {
          ++received;
          break;
        }
    }
  }
  if (received == 0 && warned_.insert(event.function).second)
    Log::write("anim: no receiver for event '" + event.function + "' on '" + object.name() + "'");
  return received;
}

}  // namespace kb
