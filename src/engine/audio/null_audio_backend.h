#pragma once
// NullAudioBackend: silence, for headless runs and machines without a sound device. Playback
// timing does not depend on it: sources keep their own clocks.
#include "engine/audio/audio_backend.h"

namespace kb {

class NullAudioBackend : public AudioBackend {
 public:
  std::string name() const override { return "null"; }
  bool wantsVoices() const override { return false; }
  void submit(const std::vector<AudioVoice>&, float) override {}
};

}  // namespace kb
