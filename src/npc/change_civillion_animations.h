#pragma once
// ChangeCivillionAnimations: a spectator. From set-up, for ever, every `delay` (3 s) it turns to
// face `pPlayer` and cheers: "Victory" on an odd draw or once the level is completed, else
// "Clapping". It runs in every game state, so the crowd goes on cheering over the level's end.
#include "engine/core/core.h"

namespace kb {
class ClipPlayer;
}

class ChangeCivillionAnimations : public kb::Behaviour {
 public:
  kb::Wait delay{3.0f};
  kb::Transform* pPlayer = nullptr;  // the hero to face; the object named "Ninja" when empty

  static void describe(kb::TypeBuilder<ChangeCivillionAnimations>& t);

  void onStart() override;

 private:
  kb::Routine cheer();
  kb::ClipPlayer* ani_ = nullptr;
};
