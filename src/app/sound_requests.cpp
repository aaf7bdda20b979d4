/*
 * Forwards an effect slot to the sound manager, doing nothing without one.
 */
#include "app/sound_requests.h"

#include "audio/sound_manager.h"

namespace app {

void requestEffect(int slot) {
  if (SoundManager* m = SoundManager::Instance()) m->PlaySound(slot);
}

}  // namespace app
