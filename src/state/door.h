#pragma once
// Door: the lockable gate of a level, on an object named "LockupGate" that carries a trigger the
// hero walks into and, as its first box collider, the solid leaf that opening switches off.
// Opens only when set up as openable (`isKeyExist`); it never closes again.
#include "engine/core/core.h"
#include "state/sound_slot_player.h"

class Door : public kb::Behaviour {
 public:
  bool isKeyExist = false;  // the gate can be opened
  bool isGateOpen = false;  // the gate has been opened (read by the prisoners behind it)

  static void describe(kb::TypeBuilder<Door>& t);

  // The hero entered the gate's trigger: with `isKeyExist`, the first box collider goes off, the
  // gate swings to 90 degrees about the vertical axis and effect slot 1 plays (again each time).
  void OpenDoor(const SoundSlotPlayer& pSoundManager);
};
