#pragma once
// The HUD's calls out: sounds, ads, the store and the store page. Each does nothing when its
// service is absent (a scene without a sound or ads manager, a run without a store).
#include <string>

namespace hud {
void playSound(int slot);
void playMusic(int slot);
void showInterstitial();
// Writes an integer to the key-value store and saves it at once.
void storeInt(const std::string& key, int value);
int readInt(const std::string& key, int fallback);
void openStorePage();
}  // namespace hud
