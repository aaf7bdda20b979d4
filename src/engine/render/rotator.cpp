/*
 * Turns the object by rate times frame time, so speed does not depend on frame rate.
 */
#include "engine/render/rotator.h"

#include "engine/core/world.h"

namespace kb {

void Rotator::describe(TypeBuilder<Rotator>& t) { t.field("degreesPerSecond", &Rotator::degreesPerSecond); }

void Rotator::update() { transform().rotate(degreesPerSecond * world().deltaTime(), Space::Self); }

}  // namespace kb
