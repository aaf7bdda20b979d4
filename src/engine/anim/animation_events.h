#pragma once
// Clip events call operations by name through kb::Actions, where game code registers them with
// their type ("Ring.setLevelCompleteState"). When playback passes an event, every active, enabled
// behaviour of the animated object whose registered type offers an operation of that name is
// called with the event's argument as text (an int event may call a float operation; a float
// event reaches int operations only with whole values). An event that finds no receiver is logged
// once per name.
#include <string>

#include "engine/anim/animation_clip.h"

namespace kb {

class SceneObject;

// Calls the event's operation on the object's behaviours; returns how many received it.
int dispatchAnimationEvent(SceneObject& object, const AnimationEvent& event);

// The argument as the text an operation is given.
std::string animationEventArgument(const AnimationEventArg& arg);

}  // namespace kb
