/*
 * Forwards the HUD's requests to the shared managers. The sound, ads and store calls look their
 * manager up each time and keep no pointer, so one that comes or goes between scenes is noticed at
 * the next call.
 */
#include "ui/hud/hud_services.h"

#include "ads/ads_manager.h"
#include "audio/sound_manager.h"
#include "engine/platform/key_value_store.h"
#include "state/game_constants.h"
#include "ui/hud/url_opening.h"

namespace hud {

void playSound(int slot) {
  if (SoundManager* m = SoundManager::Instance()) m->PlaySound(slot);
}

void playMusic(int slot) {
  if (SoundManager* m = SoundManager::Instance()) m->PlayMusic(slot);
}

void showInterstitial() {
  if (AdsManager* a = AdsManager::Instance()) a->showInterstitialAdsInCounter();
}

void storeInt(const std::string& key, int value) {
  if (kb::KeyValueStore* s = kb::KeyValueStore::current()) {
    s->setInt(key, value);
    s->save();
  }
}

int readInt(const std::string& key, int fallback) {
  kb::KeyValueStore* s = kb::KeyValueStore::current();
  // Without a store the caller gets its own `fallback` back.
  return s ? s->getInt(key, fallback) : fallback;
}

void openStorePage() { openUrl(GameConstants::Rate_Us_URL); }

}  // namespace hud
