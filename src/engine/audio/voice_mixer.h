#pragma once
// VoiceMixer: software mixing of voices into interleaved stereo float frames at the output rate.
// Each voice is resampled by cubic interpolation at its pitch, scaled by its gain and the master
// volume; gain changes, stops and voices joined midway ramp over 5 ms so they never click. The
// device back end runs it on the audio thread; it is plain code, so tests run it directly.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_voice.h"

namespace kb {

class VoiceMixer {
 public:
  explicit VoiceMixer(int outputRate);

  // Brings the playing set in line with the game's view: new or restarted voices start at their
  // given position, known ones take the new pitch, gain and loop flag and keep their own cursor,
  // voices no longer listed fade out.
  void sync(const std::vector<AudioVoice>& voices, float masterVolume);
  // Writes `frames` stereo frames (2 floats each), overwriting `out`.
  void mix(float* out, int frames);

  int outputRate() const { return rate_; }
  // Voices still sounding (fading ones included).
  std::size_t activeVoices() const;

 private:
  struct Playing {
    std::uint64_t source = 0, playCount = 0;
    std::shared_ptr<const std::vector<float>> samples;
    double cursor = 0.0;  // in source samples
    double step = 1.0;    // source samples per output frame
    float gain = 0.0f;    // current, ramps towards target
    float target = 0.0f;
    bool loop = false;
    bool leaving = false;  // no longer listed: fading out
    bool ended = false;    // ran out or faded out; silent
  };

  int rate_;
  float master_ = 1.0f, masterNow_ = 1.0f;
  std::vector<Playing> voices_;
};

}  // namespace kb
