/*
 * Turns each reported voice-over into a line of text and a countdown. heard fills the line and
 * sets the time left, and update runs it down and clears the strip, so a second voice simply
 * restarts both.
 */
#include "ui/hud/captions.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "audio/voice_captions.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "state/settings_store.h"

void Captions::describe(kb::TypeBuilder<Captions>& t) {
  t.field("strip", &Captions::strip).field("line", &Captions::line).field("minSeconds", &Captions::minSeconds);
}

void Captions::onCreate() {
  if (strip) strip->setActive(false);
  listener_ =
      SoundManager::addVoiceListener([this](int, const kb::AudioClip& clip) { heard(clip.name(), clip.length()); });
}

// A world torn down without its destroy hooks still leaves no listener behind.
Captions::~Captions() { onDestroy(); }

// Runs from the destroy hook and again from the destructor; zeroing the id makes the second run do
// nothing.
void Captions::onDestroy() {
  if (listener_) SoundManager::removeVoiceListener(listener_);
  listener_ = 0;
}

void Captions::heard(const std::string& clipName, float clipSeconds) {
  const SettingsStore* settings = SettingsStore::current();
  if (!settings || !settings->captionsShown()) return;
  const VoiceCaption* caption = captionForClip(clipName);
  if (!caption || !line || !strip) return;
  line->text = caption->text();
  strip->setActive(true);
  kb::Log::write("Captions: " + line->text);
  // With the default minimum of 2.5, a 3 s clip stands for 4 s and a 0.5 s clip for 2.5 s.
  left_ = std::max(minSeconds, clipSeconds + 1.0f);
}

void Captions::update() {
  if (left_ <= 0.0f) return;
  left_ -= world().deltaTime();
  if (left_ > 0.0f) return;
  if (strip) strip->setActive(false);
  if (line) line->text.clear();
}
