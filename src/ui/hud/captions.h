#pragma once
// Captions: who speaks and what, on screen while a voice or a shout plays ("Guard: Hey you!"),
// for players who cannot hear them. It listens to the sound manager's voice-overs for as long as
// its object lives and shows each one's caption (audio/voice_captions.h) in `strip` for the clip's
// length and a little more, at least `minSeconds`; a later voice replaces the line at once. It
// shows nothing unless the settings ask (SettingsStore::captionsShown), read at each voice, so a
// change on the settings screen holds from the next one.
#include "engine/core/core.h"

namespace kb {
class Text;
}

class Captions : public kb::Behaviour {
 public:
  kb::SceneObject* strip = nullptr;  // shown while a caption stands
  kb::Text* line = nullptr;          // the caption's text, inside the strip
  float minSeconds = 2.5f;           // game time

  static void describe(kb::TypeBuilder<Captions>& t);

  ~Captions() override;
  void onCreate() override;
  void onDestroy() override;
  void update() override;

  // Shows the caption of `clipName` now (when the settings ask for captions).
  void heard(const std::string& clipName, float clipSeconds);

 private:
  int listener_ = 0;
  float left_ = 0.0f;
};
