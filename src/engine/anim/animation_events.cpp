/*
 * Turns a clip event into calls on an object's behaviours. The dispatcher resolves the event name
 * to bindings, formats the argument as text once, calls the receivers that can still take it, and
 * returns their number. A set of names shared by all objects keeps the log to one line per unheard
 * event.
 */
#include "engine/anim/animation_events.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace kb {

std::string animationEventArgument(const AnimationEventArg& arg) {
  switch (arg.kind) {
    case AnimationEventArg::Kind::None:
      return {};
    case AnimationEventArg::Kind::Int:
      return std::to_string(arg.intValue);
    case AnimationEventArg::Kind::Float: {
      const float f = arg.floatValue;
      // Whole values print without a decimal point, so 3.0 gives "3" and an int operation can read
      // it. The 2e9 bound keeps the cast within int; 0.25, infinities and larger values go to the
      // 9-digit format.
      if (std::isfinite(f) && f == std::trunc(f) && std::fabs(f) < 2e9f) return std::to_string(static_cast<int>(f));
      char text[32];
      std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
      return text;
    }
    case AnimationEventArg::Kind::String:
      return arg.stringValue;
  }
  return {};
}

int dispatchAnimationEvent(SceneObject& object, const AnimationEvent& event) {
  // Receivers may add or remove components: the bindings are taken before the first call.
  const std::vector<Actions::Binding> targets = Actions::instance().resolveEach(event.function, object);
  const std::string argument = animationEventArgument(event.arg);
  int received = 0;
  for (const Actions::Binding& b : targets) {
    auto* behaviour = dynamic_cast<Behaviour*>(b.target);
    // An earlier receiver may have disabled or destroyed this one, so its state is tested just
    // before its call.
    if (!behaviour || behaviour->isDestroyed() || !behaviour->isActiveAndEnabled()) continue;
    (*b.call)(*b.target, argument);
    ++received;
  }
  static std::set<std::string> warned;
  if (received == 0 && warned.insert(event.function).second)
    Log::write("anim: no receiver for event '" + event.function + "' on '" + object.name() + "'");
  return received;
}

}  // namespace kb
