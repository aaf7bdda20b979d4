#pragma once
// What holds a level's opening (its cut scene with its typing and timers, and the camera flight
// after the objective): a panel over play (the pause, also the one a focus loss opens) or an
// interstitial ad covering the screen. While held, the opening's clock stands still, so nothing
// of it plays unseen behind the cover and nothing of it opens a panel over another.
namespace kb {
class World;
}

bool openingHeld(kb::World& world);
