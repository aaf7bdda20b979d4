/*
 * Passes interface sound requests to whichever SoundManager is live at the call.
 */
#include "ui/ui_sounds.h"

#include "audio/sound_manager.h"

void uiPlaySound(int slot) {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySound(slot);
}

void uiPlayMusic(int slot) {
  if (SoundManager* s = SoundManager::Instance()) s->PlayMusic(slot);
}
