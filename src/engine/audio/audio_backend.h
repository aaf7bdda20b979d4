#pragma once
// AudioBackend: where the mixed sound goes. The mixer keeps the playback clock of every source
// itself (exact in headless runs); a back end only renders what the mixer hands it each frame.
#include <string>
#include <vector>

#include "engine/audio/audio_voice.h"

namespace kb {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string name() const = 0;
  // False for a back end that renders nothing: the mixer then skips building the voice list.
  virtual bool wantsVoices() const = 0;
  // Called at the end of every frame with the voices that are playing and the master volume.
  virtual void submit(const std::vector<AudioVoice>& voices, float masterVolume) = 0;
};

}  // namespace kb
