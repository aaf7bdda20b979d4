#pragma once
// AudioVoice: what the mixer tells a back end about one playing source, once per frame.
#include <cstdint>
#include <memory>
#include <vector>

namespace kb {

struct AudioVoice {
  std::uint64_t source = 0;                           // stable identity of the source while it lives
  std::uint64_t playCount = 0;                        // changes whenever the source starts its clip from the beginning
  std::shared_ptr<const std::vector<float>> samples;  // mono
  int sampleRate = 22050;
  double position = 0.0;  // seconds into the clip, as the game's clock has it
  float pitch = 1.0f;     // playback rate; 0 or less holds the voice silent
  float gain = 1.0f;      // volume, 0 while muted
  bool loop = false;
};

}  // namespace kb
