#pragma once
// SoundSlotPlayer: how level objects (checkpoints, gates) ask for a sound effect. The game's
// sound manager sits in a higher layer, so the caller passes a call that forwards an effect slot
// number to it; an empty one plays nothing.
#include <functional>

using SoundSlotPlayer = std::function<void(int effectSlot)>;
